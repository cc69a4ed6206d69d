#!/usr/bin/env bash
# A fuzz campaign: tools/fuzz.sh [SECONDS] [JOBS] runs both libFuzzer drivers
# (built by tools/build.sh fuzz) side by side for SECONDS (600 by default),
# with half of JOBS workers each, seeded from the demo drawings and the regression corpus. Whatever
# they find (crash-*, timeout-*, oom-*, leak-*) lands in build-fuzz/found/;
# minimise it and add it to tests/fuzz/corpus/ so that every test run reads it.
# The third driver, build-fuzz/fuzz/fuzz_runs, sends small stores of absurd
# values through the correction, the conversion and the smoothing; run it by
# hand (TRELLANE_FUZZ_WORK names a folder for the correction's scratch file).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
jobs=${2:-$(nproc)}
build=${TRELLANE_BUILD_DIR:-build-fuzz}
bash tools/build.sh fuzz
# The drivers run inside $build/found: every other path absolute.
build=$(realpath "$build")
root=$PWD
export ASAN_OPTIONS=detect_leaks=0
mkdir -p "$build/found" "$build/work-dxf" "$build/work-elem"
# An input may take 60 s: under the sanitizers a drawing that fills the store
# up to its limit (an insert array, for example) takes some 20 s to read and
# refuse; a real hang takes for ever.
# Seeds: the demo drawings cut to a size the mutations can reach through.
for f in examples/*.DXF; do
  head -c 16000 "$f" > "$build/work-dxf/seed-$(basename "$f")"
done
run() {
  local driver=$1 work=$2 corpus=$3
  (cd "$build/found" && "$build/fuzz/$driver" -max_total_time="$seconds" -fork="$(( (jobs + 1) / 2 ))" \
     -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -timeout=60 -rss_limit_mb=4096 -max_len=16384 -print_final_stats=1 \
     "$build/$work" "$root/$corpus") 2>&1 | tee "$build/$driver.log" | grep -E "stat::|DONE|INFO: fuzzed|ERROR|SUMMARY|crash-|timeout-|oom-" || true
}
run fuzz_dxf work-dxf tests/fuzz/corpus/dxf &
run fuzz_elemfile work-elem tests/fuzz/corpus/elem &
wait
ls "$build/found"
