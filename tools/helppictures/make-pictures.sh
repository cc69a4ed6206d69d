#!/usr/bin/env bash
# Takes the help pages' pictures from the program itself and puts them into
# help/pictures/, where a PNG takes the place of the drawn SVG of the same name.
#
#   tools/helppictures/make-pictures.sh [BUILDDIR]
#
# Builds the test program window_test_helppictures in BUILDDIR (default
# build), which grabs the main window with a demo drawing and its dialogs
# offscreen, annotates them and writes them to a temporary folder; each
# picture is then reduced to a palette of 256 colours (ImageMagick) to stay
# small. Rebuild the program afterwards so the help viewer compiles them in.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
command -v convert >/dev/null || { echo "missing: convert (ImageMagick)" >&2; exit 1; }

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target window_test_helppictures
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
TRELLANE_HELPPICTURES=$shots QT_QPA_PLATFORM=offscreen "$build/testbin/window_test_helppictures" \
  --gtest_brief=1 2>/dev/null

for f in "$shots"/*.png; do
  name=$(basename "$f")
  convert "$f" -dither None -colors 256 "PNG8:help/pictures/$name"
  printf '%-22s %6d bytes\n' "$name" "$(stat -c %s "help/pictures/$name")"
done
