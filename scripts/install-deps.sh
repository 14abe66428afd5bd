#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Lectern need, and any
# more given as arguments (the sanitizer and fuzz builds add clang's).
# Idempotent: does nothing when they are all present. Runs apt-get as root or through sudo.
set -euo pipefail

packages=(
    # build
    cmake g++ make pkg-config ccache
    qt6-base-dev qt6-multimedia-dev libgl-dev
    libespeak-ng-dev libmp3lame-dev libsoxr-dev libsonic-dev
    flite1-dev libspeechd-dev libseccomp-dev
    libzip-dev libpoppler-qt6-dev libuchardet-dev libxml2-dev libmd4c-dev
    qt6-tools-dev qt6-l10n-tools
    libsndfile1-dev libtag1-dev
    libavformat-dev libavcodec-dev libavutil-dev
    libtesseract-dev libcld2-dev
    libxcb1-dev libxcb-keysyms1-dev libxkbcommon-dev
    # run
    qt6-qpa-plugins espeak-ng-data fonts-dejavu-core xdg-utils qt6-translations-l10n
    # reading scanned pages and pictures (TIFF): English and German (add tesseract-ocr-LANG for more)
    tesseract-ocr-eng tesseract-ocr-deu qt6-image-formats-plugins
    # test: a real X server, sound server, clipboard and peers to check our output with
    xvfb xauth x11-utils xdotool xclip dbus-daemon libglib2.0-bin
    pulseaudio pulseaudio-utils sox mpg123 espeak-ng lame flite
    speech-dispatcher speech-dispatcher-espeak-ng
    imagemagick poppler-utils qpdf
    # checks the read-along EPUB books the converter makes
    epubcheck
    # the OCR benchmark's peer
    tesseract-ocr
    ffmpeg
    # a desktop portal that offers global shortcuts, as Wayland desktops do: KDE's
    xdg-desktop-portal xdg-desktop-portal-kde
    # the package and its desktop files
    desktop-file-utils appstream dpkg-dev
    "$@"
)

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
