#!/usr/bin/env bash
# The house style (.clang-format) over the C++ of src/, tests/, bench/, tools/ and fuzz/.
#   scripts/format.sh           rewrites the files in place
#   scripts/format.sh --check   changes nothing; lists the files that differ and fails if any do
# Needs clang-format (Debian package clang-format).
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [[ "${1:-}" == "--check" ]]; then check=1; shift; fi
if ! command -v clang-format >/dev/null; then
    echo "format: clang-format is not installed (apt-get install clang-format)" >&2
    exit 2
fi
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' \
    'tools/*.cpp' 'tools/*.h' 'fuzz/*.cpp' 'fuzz/*.h' \
    ':!:src/platform/web/Page.cpp' ':!:src/platform/web/Persist.cpp')
# The two files left out (in platform/web/) hold the page's JavaScript inside EM_ASM/EM_JS blocks,
# which clang-format would rewrite as C++ ("!==" becomes "!= =") and break.
if (( check )); then
    differ=0
    for f in "${files[@]}"; do
        if ! clang-format --style=file "$f" | cmp -s - "$f"; then
            echo "format: $f differs from the house style"
            differ=1
        fi
    done
    (( differ == 0 )) && echo "format: ${#files[@]} files in the house style"
    exit $differ
fi
clang-format --style=file -i "${files[@]}"
echo "format: ${#files[@]} files formatted"
