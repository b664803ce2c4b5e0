#!/usr/bin/env bash
# Configures and builds Examora into build/ (or the folder given as the first argument) with
# every core the machine has (or EXAMORA_JOBS of them); further arguments go to cmake's configure
# step.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$here/build}
shift || true
cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$out" -j "${EXAMORA_JOBS:-$(nproc)}"
