#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# A home whose path holds umlauts, in UTF-8 and in Latin-1: the game starts in the real
# DOSBox-X, and SOUNDCFG writes the choice into LASTOR.CFG.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

# the home below the scratch folder | what it is | DERLASTOR_PORTABLE (the way through ps)
homes=(
    "gäste/Spielstände|UTF-8|"
    $'g\xe4ste/Spielst\xe4nde|Latin-1|'
    "gäste/Spielstände|UTF-8, the portable way|1"
    $'g\xe4ste/Spielst\xe4nde|Latin-1, the portable way|1'
)
for entry in "${homes[@]}"; do
    IFS='|' read -r name what portable <<<"$entry"
    export DERLASTOR_PORTABLE=$portable
    export HOME="$scratch/$name"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    data="$XDG_DATA_HOME/DerLastor"
    ini="$XDG_CONFIG_HOME/DerLastor/DerLastor.ini"
    mkdir -p "$XDG_CONFIG_HOME/DerLastor"
    write_ini 'Variante=2' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0' \
        'SoundausgabeZenit=1'
    run_script "$path_bare" initial
    printf 'NULL ' >"$data/zenit/LASTOR.CFG"
    run_script "$PATH" starten
    check "$what home: starten succeeds" [ $? -eq 0 ]
    pid=$(cat "$data/dosbox-x.pid" 2>/dev/null)
    # Byte for byte (ps shows a Latin-1 byte as "?"): its command line as the listing joins it.
    check "... DOSBox-X runs with its configuration" env LC_ALL=C grep -aqF -- \
        "dosbox-x --conf $data/dosbox-x.conf" <(tr '\0' ' ' <"/proc/${pid:-0}/cmdline")
    check "... and SOUNDCFG wrote 'FM 220' into zenit/LASTOR.CFG" \
        wait_until 300 file_is "$data/zenit/LASTOR.CFG" 'FM 220'
    run_script "$PATH" stoppen
    check "... stoppen ends DOSBox-X" wait_until 100 gone "${pid:-0}"
    check "... and nothing of ours is listed" not_listed
done

finish
