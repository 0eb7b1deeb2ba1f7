#!/usr/bin/env bash
# Starts the real game in a window on a virtual X display, waits until it has drawn something other
# than black, then asks it to quit and expects a clean exit.
#   window-check.sh [BUILD]   (default: build/)
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
tmp="$(mktemp -d)"
xvfb=""
game=""
cleanup() {
    [[ -n "$game" ]] && kill "$game" 2>/dev/null || true
    [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# The server picks a free display and writes its number to the pipe.
exec 3>"$tmp/display"
Xvfb -displayfd 3 -screen 0 600x1100x24 -br -nolisten tcp >"$tmp/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
for _ in $(seq 50); do
    [[ -s "$tmp/display" ]] && break
    sleep 0.1
done
[[ -s "$tmp/display" ]] || { echo "Xvfb did not start"; cat "$tmp/xvfb.log"; exit 1; }
DISPLAY=":$(head -n1 "$tmp/display")"
export DISPLAY

SDL_AUDIODRIVER=dummy "$BUILD/torvane" --size 540x960 --data-dir "$tmp/save" --seed 1 >"$tmp/game.log" 2>&1 &
game=$!

# Lit pixels in the root window: XWD's header gives its own size and that of the colour map, then
# come 32-bit pixels whose top byte is unused.
lit_pixels() {
    xwd -root -silent >"$tmp/frame.xwd" 2>/dev/null || { echo 0; return; }
    local fields header colours
    read -r -a fields < <(od -An -N80 -tu4 --endian=big "$tmp/frame.xwd" | tr -s ' \n' ' ')
    header=${fields[0]}
    colours=${fields[19]}
    tail -c +$((header + colours * 12 + 1)) "$tmp/frame.xwd" | od -An -v -tu4 -w4 |
        awk '$1 % 16777216 != 0 { n++ } END { print n + 0 }'
}

drawn=0
for _ in $(seq 40); do
    if ! kill -0 "$game" 2>/dev/null; then
        echo "the game ended before it drew anything:"
        cat "$tmp/game.log"
        exit 1
    fi
    # A tenth of the game's window lit is a frame, not a stray cursor.
    if (($(lit_pixels) > 540 * 960 / 10)); then
        drawn=1
        break
    fi
    sleep 0.5
done
if [[ $drawn -eq 0 ]]; then
    echo "the game's window stayed black for 20 s"
    cat "$tmp/game.log"
    exit 1
fi
echo "the game drew its first screen"

# The game takes the signal as the player closing the window.
kill -TERM "$game"
for _ in $(seq 50); do
    kill -0 "$game" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$game" 2>/dev/null; then
    echo "the game did not quit within 5 s of being asked"
    exit 1
fi
status=0
wait "$game" || status=$?
game=""
if [[ $status -ne 0 ]]; then
    echo "the game quit with status $status:"
    cat "$tmp/game.log"
    exit 1
fi
echo "the game quit cleanly"
