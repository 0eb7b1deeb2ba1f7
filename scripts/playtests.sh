#!/usr/bin/env bash
# The test player's runs that ./check makes, headless and on a supplied clock.
set -euo pipefail
BUILD="$1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$BUILD/playtest" trial --data-dir "$tmp/trial"
"$BUILD/playtest" tour --data-dir "$tmp/tour" --shots "$tmp/tour-shots"
"$BUILD/playtest" garage --data-dir "$tmp/garage"
"$BUILD/playtest" meta --data-dir "$tmp/meta"
"$BUILD/playtest" trade --data-dir "$tmp/trade"
"$BUILD/playtest" repairs --data-dir "$tmp/repairs"
"$BUILD/playtest" repairs --premium --data-dir "$tmp/repairs-premium"
