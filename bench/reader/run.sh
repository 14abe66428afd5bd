#!/usr/bin/env bash
# The reader's start-up time and idle memory, beside KMouth measured the same way, and
# the cost of following the speech in a long text against a short one.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build="${LECTERN_BENCH_BUILD:?run through bench/run}"
runs=5

if ! command -v kmouth > /dev/null; then
    as_root=(); [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends kmouth > /dev/null
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# Starts a program with a fresh home, waits until it maps a window, then prints the
# milliseconds that took and the resident memory 2 s later, in MB.
measure() {
    local home; home=$(mktemp -d)
    local start; start=$(now_ms)
    HOME="$home" XDG_CONFIG_HOME="$home/.config" "$@" > /dev/null 2>&1 &
    local pid=$!
    until xdotool search --onlyvisible --pid "$pid" > /dev/null 2>&1; do
        sleep 0.005
        kill -0 "$pid" 2> /dev/null || { echo "$1 exited before showing a window" >&2; return 1; }
    done
    local shown; shown=$(now_ms)
    sleep 2
    local rss; rss=$(ps -o rss= -p "$pid")
    kill "$pid"; wait "$pid" 2> /dev/null || true
    rm -rf "$home"
    echo "$((shown - start)) $(awk -v kb="$rss" 'BEGIN {printf "%.1f", kb / 1024}')"
}

# A private copy of the program directory, so the benchmark leaves no config.dat behind.
bin=$(mktemp -d)
cp -r "$build/bin/." "$bin/"
trap 'rm -rf "$bin"' EXIT

start_and_memory() {
    local ours=() peer=()
    for _ in $(seq $runs); do
        ours+=("$(measure "$bin/lectern")")
        peer+=("$(measure kmouth)")
    done
    field() { local i=$1; shift; printf '%s\n' "$@" | awk -v i="$i" '{print $i}' | median; }
    report() {
        awk -v n="$1" -v o="$2" -v p="$3" 'BEGIN {printf "%s: ours=%s peer=%s ratio=%.2f\n", n, o, p, o / p}'
    }
    report reader_start_ms "$(field 1 "${ours[@]}")" "$(field 1 "${peer[@]}")"
    report reader_idle_rss_mb "$(field 2 "${ours[@]}")" "$(field 2 "${peer[@]}")"
}

highlight_cost() {
    local long=() short=()
    for _ in $(seq $runs); do
        long+=("$("$build/bench/bench_highlight" "$bin/" 5242880 2> /dev/null)")
        short+=("$("$build/bench/bench_highlight" "$bin/" 5120 2> /dev/null)")
    done
    awk -v l="$(printf '%s\n' "${long[@]}" | median)" -v s="$(printf '%s\n' "${short[@]}" | median)" \
        'BEGIN {printf "highlight_cost_ratio: ours=%.2f (5 MB: %s us, 5 KB: %s us per event pair)\n", l / s, l, s}'
}

# A 50 MB plain text opened, spoken and stopped in the window, then a letter typed: the
# longest the window could not answer, and the resident memory (the text is 100 MB as UTF-16).
large_text() {
    local large figures
    large=$(mktemp)
    # yes ends by SIGPIPE once head has taken enough; only head's status matters here.
    (set +o pipefail; yes "The reader follows every word of this sentence aloud while a long book is open on the desk." \
        | head -c 52428800) > "$large"
    figures=$("$build/bench/bench_largetext" "$bin/" "$large" 2> /dev/null)
    rm -f "$large"
    value() { tr ' ' '\n' <<< "$figures" | sed -n "s/^$1=//p"; }
    echo "open_50mb_ms: ours=$(value open_ms) (longest wait of the window meanwhile: $(value open_block_ms) ms)"
    echo "speak_50mb_block_ms: ours=$(value speak_block_ms) (first words after $(value first_words_ms) ms)"
    echo "stop_50mb_ms: ours=$(value stop_ms)"
    echo "type_50mb_block_ms: ours=$(value type_block_ms) (the letter's own insertion: $(value type_call_ms) ms)"
    echo "rss_50mb_mb: ours=$(value rss_mb) (before opening: $(value rss_before_mb), peak while opening: $(value peak_rss_mb))"
}

step reader_start_ms start_and_memory
step highlight_cost_ratio highlight_cost
step large_text large_text
finish
