#!/usr/bin/env bash
# Fails when a C or C++ source is not formatted as the repository's .clang-format says, naming
# the lines that differ. Usage: scripts/check_format.sh [files...] (default: every source).
# To format instead: clang-format -i <files>.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cd "$here"
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(find platform engine framework game tests bench tools -type f \
    \( -name '*.h' -o -name '*.hpp' -o -name '*.inl' -o -name '*.cpp' -o -name '*.cc' \
       -o -name '*.c' \) -not -path 'tests/fixtures/*' | sort)
fi
exec clang-format --style=file --dry-run --Werror "${files[@]}"
