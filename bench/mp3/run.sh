#!/usr/bin/env bash
# The recorder's conversion of ten minutes of 44.1 kHz mono speech, timed from Save As
# to the confirmation message, beside the lame command encoding the same file. The
# lame command also measures ReplayGain by default, which the recorder does not; the
# second figure leaves that out, so both sides do the same work.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build="${LECTERN_BENCH_BUILD:?run through bench/run}"
runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
seconds() { local start; start=$(date +%s%N); "$@" > /dev/null; echo "$(( $(date +%s%N) - start ))" | awk '{printf "%.3f\n", $1 / 1e9}'; }

# About a minute of varied speech, repeated and cut to ten minutes.
text="The reader renders the whole text into a wave file, and the recorder turns that file \
into an MP3 file at a place the user chooses. It shows its progress on a yellow bar, \
handles its window while it works, and replaces the chosen file only when everything \
has been written. Numbers like 1,152 samples and 8,640 bytes, questions such as why? \
and how?, and long sentences full of commas, pauses and names all sound a little \
different, which is what an encoder of speech should be measured on."
espeak-ng -s 160 -w "$work/speech22k.wav" "$text $text $text"
sox "$work/speech22k.wav" -r 44100 -b 16 -c 1 "$work/temp.wav" repeat 20 trim 0 600

report() {
    local ours_median peer_median
    ours_median=$(printf '%s\n' "${ours[@]}" | median)
    peer_median=$(printf '%s\n' "${peer[@]}" | median)
    echo "$1: ours=${ours_median}s peer=${peer_median}s ratio=$(awk -v o="$ours_median" -v p="$peer_median" 'BEGIN {printf "%.3f", o / p}')"
}

encode_times() {
    local ours=() peer=() same_work=()
    for _ in $(seq "$runs"); do
        ours+=("$("$build/bench/mp3bench" "$work" "$work/ours.mp3")")
        peer+=("$(seconds lame --quiet -m m -b 128 "$work/temp.wav" "$work/peer.mp3")")
        same_work+=("$(seconds lame --quiet --noreplaygain -m m -b 128 "$work/temp.wav" "$work/peer.mp3")")
    done
    report mp3_encode_time
    peer=("${same_work[@]}")
    report mp3_encode_time_without_replaygain
}

step mp3_encode_time encode_times
finish
