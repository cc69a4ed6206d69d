#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and then either starts the
# program on a demo drawing ("run", the default) or runs every test ("test").
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev qt6-translations-l10n libdxflib-dev libgtest-dev
          libgmock-dev fonts-liberation xvfb xauth python3-ezdxf poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${TRELLANE_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$(nproc)"

case "$mode" in
  test)
    export QT_QPA_PLATFORM=offscreen
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(nproc)"
    ;;
  run)
    inst="$build/trellane"
    if [ -x "$inst/load" ] && [ -f "$inst/examples/dragon.DXF" ]; then
      # Start the way the open command does: hand the drawing to the loader,
      # which starts the main program on it.
      printf '%s\r\n 30\r\n%s\r\n' "$PWD/$inst/examples/dragon.DXF" "dragon.DXF" > "$inst/par.dat"
      cd "$inst" && exec ./load trl
    fi
    cd "$inst" && exec ./ravelin
    ;;
  *)
    echo "usage: tools/build.sh [run|test]" >&2
    exit 2
    ;;
esac
