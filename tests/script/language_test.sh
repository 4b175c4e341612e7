#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# The player reads the script's messages in the window's language, English or German; the log
# keeps German. Every message has both, and none reaches the player without going through the
# table.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

script_dir="$source_dir/resources/script"
# shellcheck source=../../resources/script/lib/messages.sh
. "$script_dir/lib/messages.sh"
table="$script_dir/lib/message_table.sh"
# shellcheck source=../../resources/script/lib/message_table.sh
. "$table"

keys=$(sed -n 's/^    de\/\([a-z0-9_]*\)).*/\1/p' "$table")
check "the table has messages" [ "$(printf '%s\n' "$keys" | wc -l)" -gt 20 ]
placeholders() { printf '%s' "$1" | grep -o '%s' | wc -l; }
for key in $keys; do
    de=$(message_template de "$key")
    en=$(message_template en "$key")
    check "'$key' has an English text" [ -n "$en" ]
    check "... that is not the German one" [ "$en" != "$de" ]
    check "... with as many parts" [ "$(placeholders "$en")" -eq "$(placeholders "$de")" ]
done

# Every message the sources hand over names a key of the table; none is a text of its own.
sources=("$source_dir/resources/script/script.command" "$source_dir"/resources/script/lib/*.sh)
literal=$(grep -nE '(tell_user|tell_user_failure|failure) +"|tell_player +"[^$]' "${sources[@]}" |
    grep -v '^[^:]*:[0-9]*: *#' || true)
check "no message text bypasses the table: ${literal:-none}" [ -z "$literal" ]
used=$(grep -hoE '^[^#]*(^|[ ;(])(tell_user|tell_user_failure|failure|message (de|en)) +[a-z0-9_]+' \
    "${sources[@]}" | awk '{print $NF}' | sort -u)
for key in $used; do
    case "$key" in de | en) continue ;; esac
    check "the key '$key' the script uses is in the table" \
        grep -qxF "$key" <<<"$keys"
done

run_in_language() { # DERLASTOR_LANGUAGE ('' for none) LANG PATH WORD
    local language=()
    [ -n "$1" ] && language=(DERLASTOR_LANGUAGE="$1")
    env -u LC_ALL -u LC_MESSAGES -u DERLASTOR_LANGUAGE LANG="$2" ${language[@]+"${language[@]}"} \
        PATH="$3" timeout 60 /bin/bash "$script" "$4"
}

# DERLASTOR_LANGUAGE | LANG | the player reads
language_cases=("en|de_DE.UTF-8|en" "de|en_US.UTF-8|de" "|en_US.UTF-8|en" "|en_GB|en"
    "|fr_FR.UTF-8|de" "|C|de" "|de_AT.UTF-8|de" "xx|de_DE.UTF-8|de" "xx|en_US.UTF-8|en")
for entry in "${language_cases[@]}"; do
    IFS='|' read -r chosen locale reads <<<"$entry"
    rm -f "$data/script.log"
    run_in_language "$chosen" "$locale" "$path_bare" starten 2>"$scratch/stderr"
    if [ "$reads" = en ]; then
        check "'$chosen' '$locale': no emulator is told in English" \
            grep -qxF "Der Lastor: $(message en no_emulator)" "$scratch/stderr"
    else
        check "'$chosen' '$locale': no emulator is told in German" \
            grep -qxF "Der Lastor: $(message de no_emulator)" "$scratch/stderr"
    fi
    check "... and the log has it in German" \
        grep -qF "Meldung: DOSBox-X wurde nicht gefunden. Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen." \
        "$data/script.log"
done

# A failure inside a message, and the MT-32 reason the window shows, in the player's language.
write_ini 'Variante=0' 'Soundausgabe=1'
chmod a-w "$data"
run_in_language en C "$path_with_standin" _soundausgabe 2>"$scratch/stderr"
chmod u+w "$data"
if [ "$(id -u)" -ne 0 ]; then
    check "a settings failure reaches the player in English, its cause too" \
        grep -qF "Der Lastor: Your choice is saved, but the settings for the game could not be written: The folder $data is read-only." "$scratch/stderr"
fi
write_ini 'Variante=0' 'Soundausgabe=3'
run_in_language en C "$path_with_standin" mt32_pruefen
check "the window's MT-32 reason is English for an English window" \
    file_is "$data/mt32.state" $'fehlen\tThe ROM folder holds no ROM files.\n'
run_in_language de C "$path_with_standin" mt32_pruefen
check "... and German for a German one" \
    file_is "$data/mt32.state" $'fehlen\tDer ROM-Ordner enthält keine ROM-Dateien.\n'
# The notes the window shows before a start, the script's own words, follow the window too.
printf 'dosbox-x\n' >"$data/emulator"
run_in_language en C "$path_with_standin" mt32_pruefen
reason='The ROM folder holds no ROM files.'
check "the note before a start is English for an English window" \
    file_is "$data/start.notes" "Soundausgabe"$'\tmt32\t'"$reason"$'\t'"$(message en mt32_silent "$reason")"$'\t'"$(message en mt32_silent_todo)"$'\n'
finish
