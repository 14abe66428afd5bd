#!/usr/bin/env bash
# The converter's figures (ratio = ours / peer):
#   batch_export_speed   seconds of MP3 speech produced per wall second, 16 text files of about
#                        20 KB each through `lectern-export -j$(nproc)`; peer: the same files
#                        through `espeak-ng --stdout | lame` run by `xargs -P$(nproc)`.
#                        Higher is better (goal: ratio >= 1.2).
#   batch_export_cpu     the same runs in seconds of speech per CPU second (user + system, all
#                        processes): the work each does, which a busy machine leaves steady
#                        where it makes wall times swing. Higher is better.
#   m4b_export_speed     seconds of M4B (AAC) speech produced per wall second, the same 16
#                        files through `lectern-export -j$(nproc) --format m4b`; peer: each through
#                        `espeak-ng -w` then `ffmpeg -c:a aac`, run by `xargs -P$(nproc)`.
#                        Higher is better (goal: ratio >= 1.2).
#   export_peak_rss_mb   the converter's peak resident memory exporting one 5 MB text to MP3
#                        (EXPORT_RSS_TEXT_KB sets another size). Lower is better (goal: <= 100).
#   epub_readalong_ms    milliseconds to make a read-along EPUB 3 (--format epub) of a book of
#                        about 2 MB (bench_documents' book.epub, 48 chapters): the speech, an MP3
#                        a chapter, the marked pages and the overlays. Lower is better; no peer.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build="${LECTERN_BENCH_BUILD:?run through bench/run}"
converter="$build/bin/lectern-export"
cores=$(nproc)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A text of about `kb` kilobytes of ordinary sentences, different for each `seed`.
make_text() {
    local seed=$1 kb=$2
    awk -v seed="$seed" -v bytes=$((kb * 1024)) 'BEGIN {
        split("river morning letter station garden window teacher evening market doctor island bridge", nouns, " ")
        split("carried watched opened followed painted visited answered crossed", verbs, " ")
        srand(seed); size = 0
        while (size < bytes) {
            line = sprintf("The %s %s the %s before the %s. ", nouns[int(rand() * 12) + 1], verbs[int(rand() * 8) + 1],
                           nouns[int(rand() * 12) + 1], nouns[int(rand() * 12) + 1])
            if (rand() < 0.15) line = line "\n\n"
            printf "%s", line; size += length(line)
        }
    }'
}
seconds_of() { for f in "$@"; do ffprobe -v error -show_entries format=duration -of csv=p=0 "$f"; done | awk '{s += $1} END {printf "%.3f", s}'; }
now() { date +%s.%N; }

mkdir -p "$work/in" "$work/ours" "$work/peer"
for i in $(seq -w 1 16); do make_text "$i" 20 > "$work/in/text$i.txt"; done

cpu_of() { awk '{printf "%.3f", $1 + $2}' "$1"; }

batch_export() {
    local start ours_wall ours_audio ours peer_wall peer_audio peer
    start=$(now)
    /usr/bin/time -f '%U %S' -o "$work/ours.cpu" "$converter" -j"$cores" --format mp3 -o "$work/ours" "$work"/in/*.txt
    ours_wall=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')
    ours_audio=$(seconds_of "$work"/ours/*.mp3)
    ours=$(awk -v s="$ours_audio" -v w="$ours_wall" 'BEGIN {printf "%.1f", s / w}')

    start=$(now)
    /usr/bin/time -f '%U %S' -o "$work/peer.cpu" sh -c 'ls "$1"/in/*.txt | xargs -P"$2" -I{} sh -c '"'"'espeak-ng --stdout -f "$1" | lame --quiet - "$2/$(basename "$1" .txt).mp3"'"'"' _ {} "$1/peer"' _ "$work" "$cores"
    peer_wall=$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')
    peer_audio=$(seconds_of "$work"/peer/*.mp3)
    peer=$(awk -v s="$peer_audio" -v w="$peer_wall" 'BEGIN {printf "%.1f", s / w}')
    echo "batch_export_speed: ours=$ours peer=$peer ratio=$(awk -v o="$ours" -v p="$peer" 'BEGIN {printf "%.3f", o / p}')"
    ours=$(awk -v s="$ours_audio" -v c="$(cpu_of "$work/ours.cpu")" 'BEGIN {printf "%.1f", s / c}')
    peer=$(awk -v s="$peer_audio" -v c="$(cpu_of "$work/peer.cpu")" 'BEGIN {printf "%.1f", s / c}')
    echo "batch_export_cpu: ours=$ours peer=$peer ratio=$(awk -v o="$ours" -v p="$peer" 'BEGIN {printf "%.3f", o / p}')"
}

m4b_export() {
    local start ours peer
    mkdir -p "$work/ours-m4b" "$work/peer-m4b"
    start=$(now)
    "$converter" -j"$cores" --format m4b -o "$work/ours-m4b" "$work"/in/*.txt
    ours=$(awk -v s="$(seconds_of "$work"/ours-m4b/*.m4b)" -v a="$start" -v b="$(now)" 'BEGIN {printf "%.1f", s / (b - a)}')
    start=$(now)
    ls "$work"/in/*.txt | xargs -P"$cores" -I{} sh -c 'out="$2/$(basename "$1" .txt)"
        espeak-ng -w "$out.wav" -f "$1" && ffmpeg -v error -y -i "$out.wav" -c:a aac "$out.m4b" && rm "$out.wav"' _ {} "$work/peer-m4b"
    peer=$(awk -v s="$(seconds_of "$work"/peer-m4b/*.m4b)" -v a="$start" -v b="$(now)" 'BEGIN {printf "%.1f", s / (b - a)}')
    echo "m4b_export_speed: ours=$ours peer=$peer ratio=$(awk -v o="$ours" -v p="$peer" 'BEGIN {printf "%.3f", o / p}')"
}

export_memory() {
    make_text 99 "${EXPORT_RSS_TEXT_KB:-5120}" > "$work/big.txt"
    /usr/bin/time -f '%M' -o "$work/rss" "$converter" --format mp3 -o "$work/big.mp3" "$work/big.txt"
    echo "export_peak_rss_mb: ours=$(awk '{printf "%.1f", $1 / 1024}' "$work/rss") goal=100"
}

epub_readalong() {
    local start
    mkdir -p "$work/books"
    "$build/bench/bench_documents" generate "$work/books" 2> /dev/null
    start=$(now)
    "$converter" --format epub -o "$work/readalong.epub" "$work/books/book.epub"
    echo "epub_readalong_ms: ours=$(awk -v a="$start" -v b="$(now)" 'BEGIN {printf "%.0f", (b - a) * 1000}')"
}

step batch_export_speed batch_export
step m4b_export_speed m4b_export
step export_peak_rss_mb export_memory
step epub_readalong_ms epub_readalong
finish
