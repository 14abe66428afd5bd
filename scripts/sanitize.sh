#!/usr/bin/env bash
# Builds every test with clang's AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitize/ and runs them under a private X and sound server. Any report fails the
# run; leaks inside system libraries are suppressed by tests/sanitizers/lsan.supp, one
# library a line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
# -O1 and line tables only: the reports keep their files and lines, and the build and
# the run are much quicker than unoptimised ones with full debug information.
flags="-O1 -gline-tables-only -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# A build type of its own, so that no other type's flags (-O2, NDEBUG) are added.
cmake -S "$root" -B "$root/build-sanitize" -DBUILD_TESTING=ON -DCMAKE_BUILD_TYPE=Sanitize \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" > /dev/null
cmake --build "$root/build-sanitize" -j "$(nproc)"
# libspeechd reads the voice list by searching its growing reply with strstr once a line:
# with ASan's checking strstr that takes minutes instead of milliseconds.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:intercept_strstr=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
exec "$root/scripts/with-desktop.sh" ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$(nproc)" "$@"
