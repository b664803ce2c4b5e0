#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Examora needs,
# and the browser driver the page tests use. Safe to run again: it only installs what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  # build
  cmake g++ make pkg-config qt6-base-dev libgl-dev libsqlite3-dev sqlite3 libzip-dev libbenchmark-dev clang-format
  # spell checking in the text boxes: Hunspell and its American English dictionary, the one
  # used when the user's language has none
  libhunspell-dev hunspell-en-us
  # printing: Qt's print support with its CUPS plugin, and Times New Roman's metric twin
  libqt6printsupport6 fonts-liberation
  # paper exams: the QR codes of the answer sheets, and serif faces for every script a teacher
  # types (Latin, Greek, Cyrillic and Hebrew in Noto, Chinese and Japanese in Noto CJK, Arabic
  # in KACST's Naskh)
  libqrencode-dev fonts-noto-core fonts-noto-cjk fonts-kacst
  # tests: headless windows, reading printed output, a real CUPS server with a capture queue,
  # reading the answer sheets' QR codes back
  xvfb xauth poppler-utils cups cups-daemon cups-client cups-bsd zbar-tools
  # browser tests and the VBScript interpreter
  chromium nodejs npm wine wine64
  # the PHP server exam: the bcrypt hash of its password (libxcrypt), and PHP with SQLite
  # behind its own test server and behind Apache for the tests
  libcrypt-dev php8.2-cli php8.2-sqlite3 apache2-bin libapache2-mod-php8.2
  # installing and packaging: the validators of the desktop entry and the metainfo, and
  # dpkg-shlibdeps for the Debian package's dependencies
  desktop-file-utils appstream dpkg-dev
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  # nodejs may come from another source than Debian's; npm then ships with it
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if [ "$p" = nodejs ] && command -v node >/dev/null 2>&1; then continue; fi
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# playwright-core drives Debian's chromium (it never downloads a browser of its own); axe-core
# checks the pages' accessibility
if [ ! -d "$here/tests/browser/node_modules/playwright-core" ] ||
  [ ! -d "$here/tests/browser/node_modules/axe-core" ]; then
  (cd "$here/tests/browser" && npm ci --no-audit --no-fund --silent)
fi
