#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what the repo's .clang-format makes of it.
set -euo pipefail
cd "$1"
mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:soundcfg/*.ld')
[ "${#files[@]}" -gt 0 ] || exit 0
clang-format --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted ($(clang-format --version))"
