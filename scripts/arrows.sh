#!/usr/bin/env bash
# Checks that includes follow the layers: app -> scenes -> devtools -> steps -> repair -> meta -> market
# -> foundation -> engine -> platform, as the targets link, and that no game code (foundation and
# above) includes a header of the window, drawing, physics, HTTP or database libraries, which only
# the engine and the platform wrap. Prints each include that breaks a rule and exits non-zero.
#   scripts/arrows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import pathlib, re, sys

layers = ["platform", "engine", "foundation", "market", "meta", "repair", "steps", "devtools", "scenes", "app"]
rank = {name: k for k, name in enumerate(layers)}
# Library headers by the lowest layer allowed to include them.
wrapped = [
    (re.compile(r"^(SDL2?/|SDL[_.])"), "platform"),
    (re.compile(r"^curl/"), "platform"),
    (re.compile(r"^(GLES\d?|GL|EGL|KHR)/"), "engine"),
    (re.compile(r"^(btBulletDynamicsCommon\.h|btBulletCollisionCommon\.h|Bullet|LinearMath/)"), "engine"),
    (re.compile(r"^sqlite3\.h$"), "engine"),
]
include = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')

broken = []
for path in sorted(pathlib.Path("src").rglob("*")):
    if path.suffix not in (".h", ".cpp"):
        continue
    layer = path.parts[1]
    if layer not in rank:
        broken.append(f"{path}: folder '{layer}' has no place in the layers")
        continue
    for number, line in enumerate(path.read_text().splitlines(), 1):
        m = include.match(line)
        if not m:
            continue
        target = m.group(1)
        first = target.split("/")[0]
        if first in rank and "/" in target:
            if rank[first] > rank[layer]:
                broken.append(f"{path}:{number}: {layer} includes {target}, a later layer")
            continue
        for pattern, lowest in wrapped:
            if pattern.search(target) and rank[layer] > rank[lowest]:
                broken.append(f"{path}:{number}: {layer} includes {target}, which only {lowest} may")
for line in broken:
    print(line)
if broken:
    print(f"arrows: {len(broken)} includes against the layers", file=sys.stderr)
    sys.exit(1)
print("arrows: every include points down the layers")
PY
