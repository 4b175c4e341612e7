#!/bin/bash
# each_case.sh BINARY: runs every case of a gtest binary in a process of its own, as ctest runs
# the discovered ones: a window that one case leaves behind must not take the next one's keys.
# Says "SKIPPED" once when every case skipped.
set -u
binary=$1
cases=()
suite=''
while IFS= read -r line; do
    case "$line" in
    ' '*)
        name=${line#"${line%%[! ]*}"}
        cases+=("$suite${name%% *}")
        ;;
    *) suite=${line%% *} ;;
    esac
done < <("$binary" --gtest_list_tests)
[ "${#cases[@]}" -gt 0 ] || {
    echo "no cases in $binary"
    exit 1
}
failed=0 skipped=0
for name in "${cases[@]}"; do
    output=$("$binary" "--gtest_filter=$name" 2>&1)
    status=$?
    printf '%s\n' "$output"
    if [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
    elif [[ "$output" == *"[  SKIPPED ]"* ]]; then
        skipped=$((skipped + 1))
    fi
done
echo "${#cases[@]} cases, $failed failed, $skipped skipped"
[ "$skipped" -eq "${#cases[@]}" ] && echo "ALL SKIPPED"
[ "$failed" -eq 0 ]
