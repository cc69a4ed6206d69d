#!/usr/bin/env bash
# Installs what is missing (Debian 12), builds, and then either starts the
# program on a demo drawing ("run", the default), runs every test ("test"),
# runs the regression corpus and the hostile-input tests under the address and
# undefined-behaviour sanitizers ("sanitize", in build-san with clang), or
# builds the libFuzzer drivers ("fuzz", in build-fuzz; tools/fuzz.sh runs them).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(cmake ninja-build g++ pkgconf qt6-base-dev qt6-svg-dev qt6-translations-l10n libdxflib-dev libgtest-dev
          libgmock-dev fonts-liberation xvfb xauth python3-ezdxf poppler-utils)
# The sanitizer runtimes and libFuzzer come with clang's compiler-rt.
case "$mode" in
  sanitize|fuzz) packages+=(clang libclang-rt-14-dev) ;;
esac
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

case "$mode" in
  sanitize)
    # The inputs that once crashed or hung, under the sanitizers: only the
    # core, the loader library and these tests are built.
    build=${TRELLANE_BUILD_DIR:-build-san}
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELLANE_SANITIZE=ON
    sanitized=(fuzz_test_corpus hostile_test_stores loader_test_dxfread loader_test_isolate store_test_files)
    cmake --build "$build" -j "$(nproc)" --target "${sanitized[@]}"
    export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1
    for t in "${sanitized[@]}"; do
      "$build/testbin/$t"
    done
    exit 0
    ;;
  fuzz)
    build=${TRELLANE_BUILD_DIR:-build-fuzz}
    CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELLANE_FUZZ=ON
    cmake --build "$build" -j "$(nproc)" --target fuzz_dxf fuzz_elemfile fuzz_runs
    exit 0
    ;;
esac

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
    echo "usage: tools/build.sh [run|test|sanitize|fuzz]" >&2
    exit 2
    ;;
esac
