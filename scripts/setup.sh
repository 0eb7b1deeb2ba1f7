#!/usr/bin/env bash
# Shared by ./play and ./check: install what packages.txt lists and is missing, then build.
# Sourced, not run: it leaves $ROOT set and the default preset built.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# A developer's machine is shared with everything else they run; CI's is ours alone.
if [[ -n "${CI:-}" ]]; then
    JOBS="${TORVANE_JOBS:-$(nproc)}"
else
    JOBS="${TORVANE_JOBS:-$(( $(nproc) > 4 ? 4 : $(nproc) ))}"
fi

as_root() {
    if [[ $(id -u) -eq 0 ]]; then
        env DEBIAN_FRONTEND=noninteractive "$@"
    else
        sudo env DEBIAN_FRONTEND=noninteractive "$@"
    fi
}

# install_missing_packages [LIST]: the packages of LIST (default packages.txt) that are not installed.
install_missing_packages() {
    local list="${1:-$ROOT/packages.txt}"
    local wanted=() pkg
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || wanted+=("$pkg")
    done < "$list"
    [[ ${#wanted[@]} -eq 0 ]] && return 0
    if ! command -v apt-get >/dev/null; then
        echo "Please install these packages: ${wanted[*]}" >&2
        return 1
    fi
    echo "Installing: ${wanted[*]}"
    as_root apt-get update -qq
    as_root apt-get install -y -qq "${wanted[@]}"
}

# The cross compiler and the arm64 builds of the libraries, beside the host's own.
install_arm64_packages() {
    if ! dpkg --print-foreign-architectures | grep -qx arm64; then
        echo "Adding the arm64 architecture to apt"
        as_root dpkg --add-architecture arm64
    fi
    install_missing_packages "$ROOT/packages-arm64.txt"
}

# build_preset PRESET [TARGET...]: configures and builds PRESET (every target unless some are named).
build_preset() {
    local preset="$1"
    shift
    cmake --preset "$preset" -S "$ROOT" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS" ${1:+--target "$@"}
}
