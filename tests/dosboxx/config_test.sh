#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Every value of every setting, in both editions: DOSBox-X reads each key the script writes
# with the value written.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

# Variante | Auflösung | Darstellung | Shader | the edition's sound
cases=(
    "0|0|0|0|0" "1|1|1|1|1" "0|2|0|1|2" "1|3|1|0|3"
    "2|0|1|1|0" "2|1|0|0|1" "2|2|1|0|2" "2|3|0|1|3"
)
for entry in "${cases[@]}"; do
    IFS='|' read -r variante size mode shader sound <<<"$entry"
    write_ini "Variante=$variante" "Aufl%F6sung=$size" "Darstellung=$mode" "Shader=$shader" \
        "Soundausgabe=$sound" "SoundausgabeZenit=$sound"
    run_script "$path_bare" _shader
    check "settings $entry: the script wrote the configuration" [ -s "$data/dosbox-x.conf" ]
    reported_back "$data/dosbox-x.conf" "settings $entry"
done

finish
