#!/usr/bin/env bash
# Shared by ./play and ./check: install what packages.txt lists and is missing, then build.
# Sourced, not run: it leaves $ROOT set and the default preset built.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="${TORVANE_JOBS:-$(( $(nproc) > 4 ? 4 : $(nproc) ))}"

install_missing_packages() {
    local wanted=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || wanted+=("$pkg")
    done < "$ROOT/packages.txt"
    [[ ${#wanted[@]} -eq 0 ]] && return 0
    if ! command -v apt-get >/dev/null; then
        echo "Please install these packages: ${wanted[*]}" >&2
        return 1
    fi
    echo "Installing: ${wanted[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${wanted[@]}"
}

build_preset() {
    local preset="$1"
    cmake --preset "$preset" -S "$ROOT" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
}
