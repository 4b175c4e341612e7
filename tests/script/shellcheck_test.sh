#!/bin/bash
# The control script, these tests and the project's scripts stay shellcheck-clean.
set -u
source_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")/../.." && pwd -P)
cd -- "$source_dir" || exit 1
shellcheck --version | head -2
exec shellcheck -x -P SCRIPTDIR resources/script/script.command tests/script/*.sh \
    tests/script/standin-dosbox-x tests/dosboxx/*.sh tests/dosboxx/on-xvfb scripts/* "$@"
