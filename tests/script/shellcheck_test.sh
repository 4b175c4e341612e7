#!/bin/bash
# Every shell file in the repo stays shellcheck-clean: the control script, the tests, the
# stand-ins, CI and the project's scripts. A shell file is one ending in .sh or .command, or
# one whose first line starts a shell. A library that names its shell on its first line is
# checked through the file that sources it, where its variables are known.
set -u
source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd -P)
cd -- "$source_dir" || exit 1
shellcheck --version | head -2
files=()
while IFS= read -r -d '' file; do
    first=
    IFS= read -r first <"$file" || true
    case "$first" in
    '# shellcheck shell='*) continue ;;
    '#!'*sh | '#!'*sh' '*) files+=("$file") ;;
    *)
        case "$file" in
        *.sh | *.command) files+=("$file") ;;
        esac
        ;;
    esac
done < <(git ls-files -z)
if [ "${#files[@]}" -eq 0 ]; then
    echo "no shell files found (not a git checkout?)" >&2
    exit 1
fi
echo "${#files[@]} shell files"
exec shellcheck -x -P SCRIPTDIR "${files[@]}" "$@"
