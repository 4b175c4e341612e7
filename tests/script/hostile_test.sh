#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Hostile settings: nothing runs, nothing is written outside the data folder, the defaults are
# used and each rejected value is logged.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

trap_file="$scratch/pwned"
victim="$scratch/victim"
mkdir -p "$victim"
keys=(Variante 'Aufl%F6sung' Darstellung Shader Soundausgabe SoundausgabeZenit)
words=(initial _aufloesung _darstellung _shader _soundausgabe _soundausgabe_zenit starten stoppen)
hostile=(
    "\$(touch $trap_file)"
    "\`touch $trap_file\`"
    "0; touch $trap_file"
    "0; rm -rf $victim"
    "1 && touch $trap_file"
    "2|touch $trap_file"
    "\"\$(touch $trap_file)\""
    '../../../../pwned'
    "/tmp/../$trap_file"
    '"1\ntouch pwned"'
    '0, 1'
    '@Variant(\0\0\0\x7f\0\0\0\x1)'
    ''
    '""'
    '-1'
    '01'
    '9'
    '1.0'
    '*'
    '[0-9]'
    'TRUE'
    'yes'
)

outside_snapshot() {
    find "$scratch" -path "$data" -prune -o -path "$standin_record" -prune -o -path "$ini" \
        -prune -o -type f -print0 | sort -z | xargs -0 md5sum
}

rejections() { grep -c 'Ungültiger Wert' "$data/script.log" 2>/dev/null || true; }

run_script "$path_with_standin" initial
before=$(outside_snapshot)

for value in "${hostile[@]}"; do
    lines=()
    for key in "${keys[@]}"; do lines+=("$key=$value"); done
    write_ini "${lines[@]}"
    for word in "${words[@]}"; do
        logged_before=$(rejections)
        run_script "$path_with_standin" "$word"
        logged=$(($(rejections) - logged_before))
        if [ "$word" != stoppen ]; then
            check "'$value' in every key, $word: one log line per key" [ "$logged" -eq 6 ]
        fi
    done
    check "'$value': nothing was executed" [ ! -e "$trap_file" ]
    check "'$value': config.dat holds the defaults" file_is "$data/classic/config.dat" $'00\r\n'
    check "'$value': the default size is used" has_line "$data/dosbox-x.conf" 'windowresolution=960x720'
    check "'$value': the default display is used" has_line "$data/dosbox-x.conf" 'fullscreen=false'
    check "'$value': no shader" has_line "$data/dosbox-x.conf" 'glshader=none'
    check "'$value': no sound" has_line "$data/dosbox-x.conf" 'mpu401=none'
    check "'$value': the emulator was started and stopped" not_listed
done

check "nothing outside the data folder was written" [ "$(outside_snapshot)" = "$before" ]
check "nothing was removed" [ -d "$victim" ]
check "no stray file was created next to the data folder" \
    [ -z "$(find "$scratch" -name pwned)" ]

write_ini "Variante=$(head -c 1000000 /dev/zero | tr '\0' 2)" 'Soundausgabe=3'
log_size=$(wc -c <"$data/script.log")
run_script "$path_with_standin" _soundausgabe
check "a 1 MB value is rejected, the other keys still read" file_is "$data/classic/config.dat" $'03\r\n'
check "... and logged by its length, not its text" \
    grep -qF 'Ungültiger Wert für Variante (1000000 Zeichen)' "$data/script.log"
check "the log stays small" [ "$(($(wc -c <"$data/script.log") - log_size))" -lt 1000 ]

write_ini "Variante=$(head -c 1000000 /dev/zero | tr '\0' ' ')2" 'Soundausgabe=3'
run_script "$path_with_standin" _soundausgabe
check "a 1 MB run of blanks is rejected in good time" file_is "$data/classic/config.dat" $'03\r\n'

head -c 2000000 /dev/zero | tr '\0' '\n' >"$ini"
printf 'Soundausgabe=3\n' >>"$ini"
run_script "$path_with_standin" _soundausgabe
check "an oversized settings file is not read at all" file_is "$data/classic/config.dat" $'00\r\n'

run_script "$path_with_standin" $'_shader\nForged line' 2>/dev/null
check "an unknown word is logged by its length, not its text" lacks_text "$data/script.log" Forged

# A Boolean text reads as "1" or "0", as the launcher's store reads it.
write_ini 'Variante=false' 'Soundausgabe=true' 'Darstellung="true"' 'Shader=false'
logged_before=$(rejections)
run_script "$path_with_standin" _soundausgabe
check "true and false read as 1 and 0" file_is "$data/classic/config.dat" $'01\r\n'
check "... quoted too" has_line "$data/dosbox-x.conf" 'fullscreen=true'
check "... with nothing rejected" [ "$(rejections)" -eq "$logged_before" ]

write_ini "\$(touch $trap_file)=1" "\`touch $trap_file\`=2" 'Soundausgabe=2'
run_script "$path_with_standin" _soundausgabe
check "hostile keys are ignored" file_is "$data/classic/config.dat" $'02\r\n'
check "... and run nothing" [ ! -e "$trap_file" ]

finish
