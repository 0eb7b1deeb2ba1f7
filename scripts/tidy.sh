#!/usr/bin/env bash
# Runs clang-tidy over every translation unit of src/, tests/ and tools/ in the default build's
# compile database and fails on any finding.
#   scripts/tidy.sh [JOBS] [BUILD_DIR]   (default: 4 jobs, build/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-4}"
build="${2:-$root/build}"
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "no $build/compile_commands.json: configure the build first (cmake --preset default)" >&2
    exit 2
fi
mapfile -t units < <(python3 - "$build/compile_commands.json" "$root" <<'PY'
import json, os, sys
database, root = sys.argv[1], sys.argv[2]
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("src", "tests", "tools") and path not in seen:
        seen.add(path)
        print(path)
PY
)
echo "clang-tidy: ${#units[@]} files, $jobs jobs"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
printf '%s\0' "${units[@]}" |
    xargs -0 -P "$jobs" -n 1 clang-tidy -p "$build" --quiet --warnings-as-errors='*' >"$log" 2>&1 || status=$?
# clang-tidy reports the same header finding once per file that includes it.
if grep -qE '(warning|error):' "$log"; then
    grep -E '(warning|error):' "$log" | sort -u
    echo "clang-tidy: $(grep -E '(warning|error):' "$log" | sort -u | wc -l) findings" >&2
    exit 1
fi
if [[ $status -ne 0 ]]; then
    cat "$log"
    exit "$status"
fi
echo "clang-tidy: clean"
