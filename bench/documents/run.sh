#!/usr/bin/env bash
# Opening a 2 MB EPUB and a 300-page PDF in the reader, beside pandoc and pdftotext turning
# the same files into plain text, and the reader's resident memory with each open; reading a
# page scanned at 300 dpi, beside the tesseract command reading the same picture, and the
# share of the words of scanned pages of known text that are read wrong.
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
build="${LECTERN_BENCH_BUILD:?run through bench/run}"
runs=5

if ! command -v pandoc > /dev/null; then
    as_root=(); [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends pandoc > /dev/null 2>&1 \
        || echo "pandoc could not be installed: open_epub_ms is shown without its peer"
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
# Milliseconds a command takes, start to end.
timed() { local start; start=$(now_ms); "$@" > /dev/null 2>&1; echo $(( $(now_ms) - start )); }

work=$(mktemp -d)
bin="$work/bin"
cp -r "$build/bin/." "$bin/"
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_documents" generate "$work" 2> /dev/null

report() {
    if [[ -n "$3" ]]; then
        awk -v n="$1" -v o="$2" -v p="$3" 'BEGIN {printf "%s: ours=%s peer=%s ratio=%.2f\n", n, o, p, o / p}'
    else
        echo "$1: ours=$2 peer=none"
    fi
}

# open KIND: the open time and memory of book.epub or report.pdf.
open_document() {
    local kind=$1 file ours=() memory=() peer=() peer_median ms mb
    file="$work/book.epub"; [[ $kind == pdf ]] && file="$work/report.pdf"
    for _ in $(seq $runs); do
        read -r ms mb < <("$build/bench/bench_documents" open "$bin/" "$file" 2> /dev/null)
        ours+=("$ms"); memory+=("$mb")
        if [[ $kind == epub ]]; then
            command -v pandoc > /dev/null && peer+=("$(timed pandoc -t plain "$file")")
        else
            peer+=("$(timed pdftotext "$file" -)")
        fi
    done
    peer_median=""
    [[ ${#peer[@]} -gt 0 ]] && peer_median=$(printf '%s\n' "${peer[@]}" | median)
    report "open_${kind}_ms" "$(printf '%s\n' "${ours[@]}" | median)" "$peer_median"
    echo "open_${kind}_rss_mb: ours=$(printf '%s\n' "${memory[@]}" | median) ($(du -k "$file" | cut -f1) KB file)"
}

# Hostile documents (the tests' own), each imported as the programs share it, under a
# generous limit of time that would show one that hangs.
hostile_documents() {
    local path name ms mb outcome
    "$build/bench/bench_documents" hostile "$work/hostile" 2> /dev/null > "$work/hostile.list"
    while IFS=$'	' read -r path name; do
        if read -r ms mb outcome < <(timeout 60 "$build/bench/bench_documents" import "$path" 2> /dev/null); then
            echo "hostile_ms ($name, $outcome): ours=$ms"
            echo "hostile_peak_mb ($name): ours=$mb"
        else
            echo "hostile_ms ($name): ours=none (did not end within 60 s)"
        fi
    done < "$work/hostile.list"
}

# The time to open a scanned page as a picture, and the tesseract command's to read it.
ocr_page() {
    local ours=() peer=()
    "$build/bench/bench_documents" scan "$work" 2> /dev/null
    for _ in $(seq 3); do
        ours+=("$(timed "$build/bench/bench_documents" import "$work/page.png")")
        command -v tesseract > /dev/null && peer+=("$(timed tesseract "$work/page.png" -)")
    done
    local peer_median=""
    [[ ${#peer[@]} -gt 0 ]] && peer_median=$(printf '%s\n' "${peer[@]}" | median)
    report ocr_page_ms "$(printf '%s\n' "${ours[@]}" | median)" "$peer_median"
}

ocr_errors() {
    local rate
    rate=$("$build/bench/bench_documents" ocr-error "$work" 2> /dev/null)
    echo "ocr_word_error_rate: ours=${rate}% (goal <= 2%)"
}

step open_epub_ms open_document epub
step open_pdf_ms open_document pdf
step ocr_page_ms ocr_page
step ocr_word_error_rate ocr_errors
step hostile_ms hostile_documents
finish
