#!/usr/bin/env bash
# Builds the libFuzzer targets over the parsers (tests/fuzz) with clang, ASan and UBSan
# into build-fuzz/, then runs each for [seconds] (30 by default) from a copy of its seed
# corpus, so that the corpus in the repository does not grow. Fails when a target finds a
# crash, a leak or a broken invariant; the input that did it is kept in
# build-fuzz/crashes/<target>/ and its path is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
build="$root/build-fuzz"
targets=(settingsfile waveheader textfile richtext speechtext mp3conversion workermessages speechxml)

# The libraries get libFuzzer's coverage instrumentation too, so that it is guided
# through our parsers and not only through the small target functions.
build_targets() {
    cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DLECTERN_FUZZ=ON -DBUILD_TESTING=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer" \
        > /dev/null
    cmake --build "$build" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
}

# Runs one target; prints its number of runs, or its log and the crashing input's path.
run_target() {
    local target=$1 corpus="$work/$1" artifacts="$build/crashes/$1/" log="$build/logs/$1.log"
    local options=(-max_total_time="$seconds" -timeout=10 -artifact_prefix="$artifacts")
    # The conversion encodes every sample it is given: larger inputs only slow it down.
    if [[ "$target" == mp3conversion ]]; then
        options+=(-max_len=65536)
    fi
    cp -r "$root/tests/fuzz/corpus/$target" "$corpus"
    mkdir -p "$artifacts" "$(dirname "$log")"
    if "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" > "$log" 2>&1; then
        echo "$target: $(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | sed 's/^Done //; s/second$/s/')"
    else
        echo "$target: FAILED (log: $log)"
        tail -n 80 "$log"
        grep 'Test unit written to' "$log" || true
        return 1
    fi
}

"$root/scripts/install-deps.sh" clang libclang-rt-14-dev
build_targets
# Each settings write syncs its file to disk; on a memory file system the time goes to
# our code instead (about 30 times the inputs).
if [[ -w /dev/shm ]]; then
    export TMPDIR=/dev/shm
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for target in "${targets[@]}"; do
    run_target "$target" || failed=1
done
exit "$failed"
