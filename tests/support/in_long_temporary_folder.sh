#!/bin/sh
# Runs a test program with TMPDIR a fresh folder whose path is over 100 characters long and holds
# blanks, so that the program's settings folder and its temporary files are made in there; the
# folder is removed afterwards.
set -eu
base=$(mktemp -d)
trap 'rm -rf "$base"' EXIT
long="$base/a folder with a long name/that holds blanks, as a checkout deep in a teacher's home folder may"
mkdir -p "$long"
if [ "${#long}" -le 100 ]; then
  echo "the folder's path is only ${#long} characters long: $long" >&2
  exit 1
fi
TMPDIR=$long "$@"
