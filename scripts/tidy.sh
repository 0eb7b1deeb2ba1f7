#!/usr/bin/env bash
# Runs clang-tidy over every translation unit of src/, tests/ and tools/ in the default build's
# compile database, or over the ones named, and fails on any finding.
#   scripts/tidy.sh [JOBS] [BUILD_DIR] [FILE...]   (default: 4 jobs, build/, every unit)
# Findings are printed as each file finishes, and once more, without repeats, at the end.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-4}"
build="${2:-$root/build}"
shift $(($# < 2 ? $# : 2))
if [[ ! -f "$build/compile_commands.json" ]]; then
    echo "no $build/compile_commands.json: configure the build first (cmake --preset default)" >&2
    exit 2
fi
# The largest units go first so that the last job to finish is a short one.
list="$(python3 - "$build/compile_commands.json" "$root" "$@" <<'PY'
import json, os, sys
database, root, wanted = sys.argv[1], sys.argv[2], {os.path.abspath(f) for f in sys.argv[3:]}
seen = set()
for entry in json.load(open(database)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(path, root)
    if rel.split(os.sep)[0] in ("src", "tests", "tools") and (not wanted or path in wanted):
        seen.add(path)
missing = wanted - seen
if missing:
    sys.exit("not in the compile database: " + " ".join(sorted(missing)))
for path in sorted(seen, key=lambda p: -os.path.getsize(p)):
    print(path)
PY
)"
mapfile -t units <<<"$list"
echo "clang-tidy: ${#units[@]} files, $jobs jobs"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tidy.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
total=${#units[@]}
export root build scratch total
check_one() {
    local out began=$SECONDS status=0
    out="$(mktemp "$scratch/unit.XXXXXX")"
    clang-tidy -p "$build" --quiet --warnings-as-errors='*' "$1" >"$out" 2>&1 || status=$?
    mktemp "$scratch/done.XXXXXX" >/dev/null
    echo "clang-tidy: [$(find "$scratch" -name 'done.*' | wc -l)/$total] $((SECONDS - began)) s ${1#"$root"/}" >&2
    if [[ $status -ne 0 ]] && ! grep -qE '(warning|error):' "$out"; then
        echo "clang-tidy failed on $1 (exit $status):" >&2
        cat "$out" >&2
        return 1
    fi
    grep -E '(warning|error):' "$out" || true
    return 0
}
export -f check_one
start=$SECONDS
failed=0
printf '%s\0' "${units[@]}" | xargs -0 -P "$jobs" -n 1 bash -c 'check_one "$1"' _ | tee "$scratch/findings" ||
    failed=1
# clang-tidy reports a header's finding once for each file that includes the header.
findings="$(sort -u "$scratch/findings")"
echo "clang-tidy: $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s" >&2
if [[ -n "$findings" ]]; then
    echo "--- unique findings"
    echo "$findings"
    echo "clang-tidy: $(wc -l <<<"$findings") findings" >&2
    exit 1
fi
if [[ $failed -ne 0 ]]; then
    echo "clang-tidy: a file could not be checked" >&2
    exit 1
fi
echo "clang-tidy: clean"
