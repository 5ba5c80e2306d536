#!/usr/bin/env bash
# Formats every C++ source of the tree with the root .clang-format.
#   scripts/format.sh           rewrite the files in place
#   scripts/format.sh --check   change nothing; list the unformatted files and exit 1 if there are any
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
    --check) mode=check ;;
    "") mode=fix ;;
    -h | --help)
        sed -n '2,4s/^# \{0,1\}//p' "$0"
        exit 0
        ;;
    *)
        echo "format.sh: unknown option '$1' (try --help)" >&2
        exit 2
        ;;
esac

mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "$mode" = fix ]; then
    clang-format -i -- "${files[@]}"
    exit 0
fi

# One clang-format run for the whole tree: it names each file that differs in its warnings.
mapfile -t unformatted < <(clang-format --dry-run -- "${files[@]}" 2>&1 | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "These files differ from .clang-format (run scripts/format.sh):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    exit 1
fi
echo "Every C++ source follows .clang-format."
