#!/usr/bin/env bash
# Builds the fuzz configuration (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer; libogg, libvorbis and libopenmpt built the same
# way from Debian's sources) into build-fuzz/ and runs every fuzz target
# for SECONDS each (default 300), starting from its seed corpus.
#   scripts/fuzz.sh [SECONDS] [TARGET...]     e.g. scripts/fuzz.sh 3600 picture_import
# New inputs that reach new code collect in build-fuzz/fuzz/corpus/NAME;
# a crash leaves its input in build-fuzz/fuzz/crashes/ and fails the run.
# Every crash found becomes a row in the ordinary tests.
# FUZZ_SEED fixes the fuzzer's random seed (the test command sets it, so that
# its short run tries the same inputs each time); unset, every run differs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${1:-300}
shift || true

# The decoding libraries, built instrumented from Debian's sources (once,
# then cached: see scripts/fuzz-libs.sh), are found before the system's.
libs=$(./scripts/fuzz-libs.sh | tail -n 1)
if [ -e build-fuzz/CMakeCache.txt ] && ! grep -q "^pkgcfg_lib_OPENMPT_openmpt:FILEPATH=$libs/" build-fuzz/CMakeCache.txt; then
  rm -f build-fuzz/CMakeCache.txt  # found other libraries before: look again
fi
# Set before the build: the seed writer runs in it, on the same libraries.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:suppressions=$root/tests/ubsan.supp
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUARVEL_FUZZ=ON -DQUARVEL_BUILD_GAME=OFF -DCMAKE_PREFIX_PATH="$libs" >/dev/null
cmake --build build-fuzz

dir=$root/build-fuzz/fuzz
mkdir -p "$dir/crashes"
if [ $# -gt 0 ]; then
  names=("$@")
else
  names=()
  for f in "$dir"/fuzz_*; do [ -x "$f" ] && names+=("${f##*/fuzz_}"); done
fi

# Sounds are mixed in pull mode; no device is opened.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

status=0
for name in "${names[@]}"; do
  mkdir -p "$dir/corpus/$name" "$dir/seeds/$name"
  echo "== fuzz_$name: ${seconds}s =="
  # From inside the build folder, so that nothing a library might write
  # lands in the source tree.
  if ! (cd "$dir" && "$dir/fuzz_$name" "$dir/corpus/$name" "$dir/seeds/$name" -max_total_time="$seconds" \
      -seed="${FUZZ_SEED:-0}" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$name-") >"$dir/$name.log" 2>&1; then
    echo "fuzz_$name FAILED: see $dir/$name.log"
    tail -n 40 "$dir/$name.log"
    status=1
  else
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$dir/$name.log" | tr '\n' ' '
    echo
  fi
done
exit $status
