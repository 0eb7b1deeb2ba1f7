#!/usr/bin/env bash
# The test player's runs that ./check makes, headless and on a supplied clock. The runs are
# independent, so they go side by side, one per core; a failed run's output is shown at the end.
#   playtests.sh BUILD [all|short|deal]
# all is every run; short is a share for the slow sanitizer build; deal is one purchase, repair and
# sale, whose prices go to standard output (PLAYTEST_EMULATOR runs a cross-built player).
set -euo pipefail
BUILD="$1"
SET="${2:-all}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

runs=()
run() { runs+=("$*"); }

case "$SET" in
    all)
        # The longest runs first, so that none of them starts late behind the short ones.
        # The tour in both languages and on the three screen shapes: a tall phone, a taller one and a
        # tablet.
        for lang in en ru; do
            for size in 540x960 540x1200 768x1024; do
                run tour --lang "$lang" --size "$size" --shots "$tmp/tour-shots-$lang-$size"
            done
        done
        # A whole career from a new save to the top level, the books checked after every deal.
        run career --seed 1
        # Every fault on every car, the body shop's rusty panels included, with the regular and the
        # premium tools.
        run repairs
        run repairs --premium
        run monkey --seed 1 --frames 20000
        run trade
        run garage
        run meta
        run trial
        ;;
    short)
        run trial
        run trade
        run repairs --car 4
        run monkey --seed 1 --frames 3000
        ;;
    deal)
        run trade
        run repairs --car 4 --fault 3
        ;;
    *)
        echo "playtests.sh: unknown set $SET" >&2
        exit 2
        ;;
esac

# shellcheck disable=SC2206
emulator=(${PLAYTEST_EMULATOR:-})
jobs="${PLAYTEST_JOBS:-$(nproc)}"
failed=0
for i in "${!runs[@]}"; do
    # Wait for a free core.
    while (($(jobs -rp | wc -l) >= jobs)); do
        wait -n || true
    done
    (
        begun=$SECONDS
        # shellcheck disable=SC2086
        if "${emulator[@]}" "$BUILD/playtest" ${runs[$i]} --data-dir "$tmp/data-$i" >"$tmp/log-$i" 2>&1; then
            echo "passed: playtest ${runs[$i]} ($(( SECONDS - begun )) s)"
        else
            echo "FAILED: playtest ${runs[$i]} ($(( SECONDS - begun )) s)"
            touch "$tmp/failed-$i"
        fi
    ) &
done
wait
for i in "${!runs[@]}"; do
    if [[ -e "$tmp/failed-$i" ]]; then
        echo "---- playtest ${runs[$i]}"
        tail -n 40 "$tmp/log-$i"
        failed=1
    elif [[ "$SET" == deal ]]; then
        grep -E '(bought|sold) for|charged' "$tmp/log-$i" || true
    fi
done
exit "$failed"
