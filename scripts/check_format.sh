#!/usr/bin/env bash
# Fails when a C++ file of the project differs from what clang-format makes of it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
mapfile -t files < <(find src tests bench tools fuzz -path '*/node_modules' -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
clang-format --dry-run --Werror "${files[@]}"
