#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says; prints the places that are not
# and exits with 1. `clang-format -i FILE` mends a file.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
  xargs -0 clang-format --dry-run -Werror; then
  echo "Format: the files above differ from what clang-format makes of them" >&2
  exit 1
fi
echo "Format: every source as .clang-format says"
