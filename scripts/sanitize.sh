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
# Reports go to files, not to standard error: the tests read what the programs they start
# print there (the converter's messages), and a sanitizer's warning in the middle of it
# would fail them for the wrong reason. Every report is printed, and fails the run, below.
reports="$root/build-sanitize/sanitizer-reports"
rm -rf "$reports"
mkdir -p "$reports"
# libspeechd reads the voice list by searching its growing reply with strstr once a line:
# with ASan's checking strstr that takes minutes instead of milliseconds.
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:intercept_strstr=0:log_path=$reports/asan"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$reports/ubsan"
status=0
"$root/scripts/with-desktop.sh" ctest --test-dir "$root/build-sanitize" --output-on-failure --parallel "$(nproc)" "$@" || status=$?
# espeak-ng reads memory it freed itself on some texts; the tests give it such texts on
# purpose (tests/support/enginecrashtexts), to see the sandboxed worker contain the crash.
# A report on memory that espeak-ng both allocated and freed is that, not a fault of ours.
enginesOwnFault() {
    awk '/freed by thread/ { freed = 1; next }
         /previously allocated by thread/ { allocated = 1; next }
         freed && /#1 / { freedByEngine = /libespeak-ng/; freed = 0 }
         allocated && /#1 / { allocatedByEngine = /libespeak-ng/; allocated = 0 }
         END { exit !(freedByEngine && allocatedByEngine) }' "$1"
}
# LeakSanitizer's note that a thread was still running is not a report.
found=$(grep -l -E "ERROR: |runtime error: |SUMMARY: " "$reports"/* 2>/dev/null || true)
for report in $found; do
    enginesOwnFault "$report" && continue
    echo "=== $(basename "$report")"
    cat "$report"
    status=1
done
exit $status
