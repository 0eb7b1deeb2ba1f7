#!/usr/bin/env bash
# The test player's runs that ./check makes, headless and on a supplied clock.
set -euo pipefail
BUILD="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$BUILD/playtest" trial --data-dir "$tmp/trial"
# The tour in both languages and on the three screen shapes: a tall phone, a taller one and a tablet.
for lang in en ru; do
    for size in 540x960 540x1200 768x1024; do
        "$BUILD/playtest" tour --lang "$lang" --size "$size" --data-dir "$tmp/tour-$lang-$size" \
            --shots "$tmp/tour-shots-$lang-$size"
    done
done
"$BUILD/playtest" garage --data-dir "$tmp/garage"
"$BUILD/playtest" meta --data-dir "$tmp/meta"
"$BUILD/playtest" trade --data-dir "$tmp/trade"
"$BUILD/playtest" monkey --seed 1 --frames 20000 --data-dir "$tmp/monkey"
# The workshop faults whose steps all play (oil, coolant and spark plugs among them).
for fault in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19; do
    "$BUILD/playtest" repairs --fault "$fault" --data-dir "$tmp/repairs-$fault"
    "$BUILD/playtest" repairs --fault "$fault" --premium --data-dir "$tmp/repairs-premium-$fault"
done
# The body shop's rusty panels, scraped and painted on every car (about a minute in all).
for fault in 20 21 22 23 24 25; do
    "$BUILD/playtest" repairs --fault "$fault" --data-dir "$tmp/paint-$fault"
    "$BUILD/playtest" repairs --fault "$fault" --premium --data-dir "$tmp/paint-premium-$fault"
done
