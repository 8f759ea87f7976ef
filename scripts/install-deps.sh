#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Lumacue Pro needs.
# Does nothing when all of them are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-httpserver-dev qt6-multimedia-dev libgl-dev libglu1-mesa-dev freeglut3-dev libx11-dev libgl1-mesa-dri
  # Holding the screen saver off during a presentation: the X extension and the session bus
  # (the tests run a bus of their own)
  libxss-dev dbus-daemon
  # Translations: Qt Linguist's CMake functions, lupdate and lrelease, and Qt's own translations
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  fontconfig libfontconfig-dev fonts-dejavu-core
  libhunspell-dev hunspell-en-us
  # Following the reader's voice: the recogniser, its English model, letter-to-sound rules for
  # words its dictionary lacks; speech synthesis, resampling and a real reader's recordings for
  # the tests
  libpocketsphinx-dev pocketsphinx-en-us libespeak-ng-dev espeak-ng sox pocketsphinx-testdata
  # The microphone, recorded through the sound server (PulseAudio, or PipeWire's PulseAudio
  # server); a PulseAudio server of their own for the tests that take it away
  libpulse-dev pulseaudio pulseaudio-utils
  libqrencode-dev
  # Importing documents: zipped ones (.docx, .odt, .pptx, .odp) through QuaZip, PDFs' text
  # through Poppler
  libquazip1-qt6-dev libpoppler-qt6-dev
  # The phone page's browser test: Chromium driven by Selenium
  chromium chromium-driver python3-selenium
  # Fallback faces for what DejaVu lacks (it has Hebrew and Arabic): Devanagari, Thai, emoji
  fonts-lohit-deva fonts-tlwg-garuda-otf fonts-noto-color-emoji
  libgtest-dev libgmock-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils imagemagick openbox curl
  # What a process opens, for the test that a presentation loads only what it shows
  strace
  librsvg2-bin dpkg-dev
  desktop-file-utils appstream libxml2-utils shared-mime-info libglib2.0-bin man-db lintian
  clang-format
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q || true
if ! "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
  echo "install-deps: could not install: ${missing[*]}" >&2
  exit 1
fi
