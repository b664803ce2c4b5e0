#!/usr/bin/env bash
# Installs the Debian packages Examora needs, and nothing more than asked for:
#   scripts/setup.sh run    what building and running the program need (scripts/run.sh)
#   scripts/setup.sh test   that, and the test tools and the page tests' browser driver
#                           (scripts/test.sh); the default
# Safe to run again: it only installs what is missing.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
need=${1:-test}
case "$need" in
  run | test) ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

# Building and running the program.
run_packages=(
  # build
  cmake g++ make pkg-config qt6-base-dev libgl-dev libsqlite3-dev sqlite3
  # the QTI packages' deflate
  zlib1g-dev
  # spell checking in the text boxes: Hunspell and its American English dictionary, the one
  # used when the user's language has none
  libhunspell-dev hunspell-en-us
  # printing: Qt's print support with its CUPS plugin, and Times New Roman's metric twin
  libqt6printsupport6 fonts-liberation
  # the PHP server exam's password, kept in the page as a bcrypt hash (libxcrypt)
  libcrypt-dev
  # paper exams: the QR codes of the answer sheets, and serif faces for every script a teacher
  # types (Latin, Greek, Cyrillic and Hebrew in Noto, Chinese and Japanese in Noto CJK, Arabic
  # in KACST's Naskh)
  libqrencode-dev fonts-noto-core fonts-noto-cjk fonts-kacst
  # the Exam Statistics window's histogram, scatter and choice bars (Qt Charts; its CMake
  # package needs Qt OpenGL's, which Debian's qt6-charts-dev does not pull in)
  qt6-charts-dev libqt6opengl6-dev
  # grading scanned answer sheets: Qt's PDF module to draw a scan's pages, OpenCV to find the
  # marks and measure the bubbles, libzbar for the QR codes, and Qt's TIFF reader
  qt6-pdf-dev libopencv-dev libzbar-dev qt6-image-formats-plugins
  # a virtual screen for run.sh on a machine without a desktop
  xvfb xauth
)

# Testing, benchmarking and packaging.
test_packages=(
  # the format check and the benchmarks
  clang-format libbenchmark-dev
  # reading printed output, a real CUPS server with a capture queue, xmllint to check QTI
  # packages against their schemas
  poppler-utils cups cups-daemon cups-client cups-bsd libxml2-utils
  # reading the QTI packages back
  libzip-dev unzip
  # reading the answer sheets' QR codes back
  zbar-tools
  # fuzzing: clang with libFuzzer and its sanitizers
  clang libclang-rt-14-dev
  # browser tests and the VBScript interpreter
  chromium nodejs npm wine wine64
  # the PHP server exam behind PHP's own test server and behind Apache, with SQLite
  php8.2-cli php8.2-sqlite3 apache2-bin libapache2-mod-php8.2
  # installing and packaging: the validators of the desktop entry and the metainfo,
  # dpkg-shlibdeps for the Debian package's dependencies, and lintian to check the package
  desktop-file-utils appstream dpkg-dev lintian
)

packages=("${run_packages[@]}")
if [ "$need" = test ]; then packages+=("${test_packages[@]}"); fi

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
if [ "$need" = test ] && { [ ! -d "$here/tests/browser/node_modules/playwright-core" ] ||
  [ ! -d "$here/tests/browser/node_modules/axe-core" ]; }; then
  (cd "$here/tests/browser" && npm ci --no-audit --no-fund --silent)
fi
