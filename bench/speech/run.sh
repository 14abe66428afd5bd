#!/usr/bin/env bash
# The voice's speed figures (ratio = ours / peer):
#   first_audio_ms    Speak returning -> first samples handed to the sink, 1 MB text;
#                     peer: espeak-ng --stdout on the same text, start -> first byte. Lower is better.
#   event_lag_p99_ms  Word signal handled - its first sample played, over a minute of speech
#                     at the normal rate. Lower is better.
#   render_speed      seconds of 44.1 kHz speech written to a wave file per wall second;
#                     peer: espeak-ng -w, then sox to 44.1 kHz. Higher is better.
#   flite_first_audio_ms  first_audio_ms with the Flite voice slt; peer: `flite -voice slt -o`
#                     on the same text, start -> its first audio in the file. Lower is better.
#   flite_render_speed  render_speed with the Flite voice slt; peer: `flite -voice slt -o`, then
#                     sox to 44.1 kHz. Higher is better.
#   flite_event_lag_p99_ms  event_lag_p99_ms with the Flite voice slt.
#   lexicon_render_speed  render_speed with a 1,000-entry pronunciation lexicon (aliases and
#                     IPA, some of them in the text) applied; peer: the same without it.
#                     Higher is better; a ratio near 1 means the lexicon costs little.
#   dotted_text_render_ratio  wall seconds to render 50 KB of "ab.cd." (one long run of
#                     letters joined by dots, the worst case for word finding) into a wave
#                     file; peer: espeak-ng -w on the same text. Lower is better.
#   language_detect_ms_per_mb  milliseconds to find the languages (CLD2, paragraph by
#                     paragraph and sentence by sentence in long ones) of a 1 MB text of
#                     English, German and French paragraphs, per MB. Lower is better.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build="${LECTERN_BENCH_BUILD:?run through bench/run}"
bench="$build/bench/speechbench"
runs=5

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
ratio() { awk -v o="$1" -v p="$2" 'BEGIN {printf "%.3f", o / p}'; }
now() { date +%s%N; }
# figure NAME: prints NAME with the medians of the ours=() and peer=() runs and their ratio.
figure() {
    local o p
    o=$(printf '%s\n' "${ours[@]}" | median)
    p=$(printf '%s\n' "${peer[@]}" | median)
    echo "$1: ours=$o peer=$p ratio=$(ratio "$o" "$p")"
}
# first_audio NAME VOICE PEER-COMMAND...: the voice's first audio against the peer's.
first_audio() {
    local name=$1 voice=$2
    shift 2
    mapfile -t ours < <(LECTERN_BENCH_VOICE=$voice "$bench" first-audio "$work/1mb.txt" "$runs")
    peer=()
    for _ in $(seq "$runs"); do
        peer+=("$("$@")")
    done
    figure "$name"
}
# render_speed NAME VOICE PEER-COMMAND...: the voice's render speed against the peer
# command's (which writes $work/peer-native.wav), converted to 44.1 kHz by sox.
render_speed() {
    local name=$1 voice=$2 start wall
    shift 2
    ours=(); peer=()
    for _ in $(seq "$runs"); do
        ours+=("$(LECTERN_BENCH_VOICE=$voice "$bench" render "$work/render.txt" "$work/ours.wav")")
        start=$(now)
        "$@"
        sox "$work/peer-native.wav" -r 44100 "$work/peer.wav"
        wall=$(( $(now) - start ))
        peer+=("$(awk -v a="$(soxi -D "$work/peer.wav")" -v w="$wall" 'BEGIN {printf "%.1f", a / (w / 1e9)}')")
    done
    figure "$name"
}

paragraph="The reader speaks whatever text it is given, from a single word to a whole book. \
It marks each word as it is heard, sets the sentence in italics, and moves the mouth of \
its little character with every sound. Numbers such as 1,234 and dates like 12 May 2024 \
are read out in full; questions rise at the end? Exclamations do not!"
python3 -c "import sys; p = sys.argv[1] + '\n'; sys.stdout.write(p * (1024 * 1024 // len(p)))" "$paragraph" > "$work/1mb.txt"
python3 -c "import sys; p = sys.argv[1] + '\n'; sys.stdout.write(p * 40)" "$paragraph" > "$work/render.txt"

flite=flite:cmu_us_slt

event_lag() {
    local name=$1 voice=$2 seconds=$3 lag
    lag=$(LECTERN_BENCH_VOICE=$voice "$bench" event-lag "$work/1mb.txt" "$seconds")
    echo "$name: ours=$lag"
}

python3 -c "import sys; sys.stdout.write('ab.cd.' * (50 * 1024 // 6))" > "$work/dotted.txt"
seconds_of() { local start; start=$(now); "$@" > /dev/null; awk -v ns=$(( $(now) - start )) 'BEGIN {printf "%.2f", ns / 1e9}'; }
dotted_text() {
    ours=(); peer=()
    for _ in $(seq 3); do
        ours+=("$(seconds_of "$bench" render "$work/dotted.txt" "$work/ours.wav")")
        peer+=("$(seconds_of espeak-ng -w "$work/peer-native.wav" -f "$work/dotted.txt")")
    done
    figure dotted_text_render_ratio
}

# 1,000 lexemes: 990 words not in the text, and ten that are, half said as IPA.
python3 - "$work/lexicon.pls" <<'PY'
import sys
lexemes = ['<lexeme><grapheme>word%d</grapheme><alias>alias number %d</alias></lexeme>' % (i, i) for i in range(990)]
for word in ['reader', 'text', 'single', 'whole', 'book']:
    lexemes.append('<lexeme><grapheme>%s</grapheme><alias>%s again</alias></lexeme>' % (word, word))
for word, ipa in [('marks', 'mɑːks'), ('sentence', 'ˈsɛntəns'), ('mouth', 'maʊθ'), ('numbers', 'ˈnʌmbɚz'), ('dates', 'deɪts')]:
    lexemes.append('<lexeme><grapheme>%s</grapheme><phoneme>%s</phoneme></lexeme>' % (word, ipa))
open(sys.argv[1], 'w').write('<lexicon version="1.0" xmlns="http://www.w3.org/2005/01/pronunciation-lexicon" alphabet="ipa">\n'
                             + '\n'.join(lexemes) + '\n</lexicon>\n')
PY
lexicon_render_speed() {
    ours=(); peer=()
    for _ in $(seq "$runs"); do
        ours+=("$("$bench" render "$work/render.txt" "$work/ours.wav" "$work/lexicon.pls")")
        peer+=("$("$bench" render "$work/render.txt" "$work/ours.wav")")
    done
    figure lexicon_render_speed
}

python3 - "$work/mixed.txt" <<'PYTHON'
import sys
paragraphs = [
    "The old lighthouse keeper climbed the stairs every evening to light the lamp for the ships. " * 3,
    "Der alte Leuchtturmwärter stieg jeden Abend die Treppe hinauf, um die Lampe für die Schiffe anzuzünden.",
    "Le vieux gardien du phare montait l'escalier chaque soir pour allumer la lampe des navires. She said \"merci\" and left.",
]
text = ""
while len(text.encode()) < 1024 * 1024:
    text += "\n".join(paragraphs) + "\n"
open(sys.argv[1], "w").write(text)
PYTHON
language_detect() {
    local ms
    ms=$("$build/bench/languagebench" "$work/mixed.txt" "$runs" | median)
    echo "language_detect_ms_per_mb: ours=$ms"
}

step language_detect_ms_per_mb language_detect
step first_audio_ms first_audio first_audio_ms "" "$bench" peer-first-byte "$work/1mb.txt"
step event_lag_p99_ms event_lag event_lag_p99_ms "" 60
step render_speed render_speed render_speed "" espeak-ng -w "$work/peer-native.wav" -f "$work/render.txt"
step lexicon_render_speed lexicon_render_speed
step dotted_text_render_ratio dotted_text
step flite_first_audio_ms first_audio flite_first_audio_ms "$flite" "$bench" peer-flite-first-byte "$work/1mb.txt" "$work/flite-peer.wav"
step flite_event_lag_p99_ms event_lag flite_event_lag_p99_ms "$flite" 30
step flite_render_speed render_speed flite_render_speed "$flite" flite -voice slt -f "$work/render.txt" -o "$work/peer-native.wav"
finish
