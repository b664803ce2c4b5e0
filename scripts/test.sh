#!/usr/bin/env bash
# Sets up the machine, checks the formatting, builds Examora with warnings as errors and runs
# every test headless; then builds the C++ tests once more under the address and
# undefined-behaviour sanitizers and runs them again; last it builds the fuzz targets with clang
# and runs each for a minute, two at a time. Arguments go to the two ctest runs of the tests.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/setup.sh" test
"$here/scripts/check_format.sh"

"$here/scripts/build.sh" "$here/build" \
  -DEXAMORA_BUILD_TESTS=ON -DEXAMORA_BUILD_BENCH=ON -DEXAMORA_WERROR=ON -DEXAMORA_SANITIZE=OFF
(cd "$here/build" && ctest --output-on-failure -j "${EXAMORA_JOBS:-$(nproc)}" "$@")

"$here/scripts/build.sh" "$here/build-sanitize" \
  -DEXAMORA_BUILD_TESTS=ON -DEXAMORA_BUILD_BENCH=OFF -DEXAMORA_WERROR=ON -DEXAMORA_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
# Leaks of other projects' libraries only, by library; quoted, since the path may hold blanks.
export LSAN_OPTIONS="suppressions='$here/tests/sanitizer/lsan.supp':print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The browser test runs node, not our code; everything else is ours.
(cd "$here/build-sanitize" && ctest --output-on-failure -j "${EXAMORA_JOBS:-$(nproc)}" -LE browser "$@")

# The fuzz targets: a build of their own with clang, under the same sanitizers.
fuzz_options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DEXAMORA_FUZZ=ON
  -DEXAMORA_FUZZ_SECONDS="${EXAMORA_FUZZ_SECONDS:-60}")
cmake -S "$here" -B "$here/build-fuzz" "${fuzz_options[@]}" >/dev/null
cmake --build "$here/build-fuzz" -j "${EXAMORA_JOBS:-$(nproc)}" --target fuzz_targets
(cd "$here/build-fuzz" && ctest --output-on-failure -j 2 -L fuzz)
