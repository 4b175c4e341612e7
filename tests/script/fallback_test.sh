#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Without DOSBox-X: classic DOSBox under the listed name, and a clear message when there is no
# emulator at all.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

write_ini 'Variante=0' 'Aufl%F6sung=2' 'Darstellung=0' 'Shader=1' 'Soundausgabe=3' \
    'SoundausgabeZenit=0'

run_script "$path_classic" starten 2>"$scratch/stderr"
check "classic DOSBox is listed as the emulator when starten returns" listed
check "the log says classic DOSBox runs and what it lacks" \
    grep -qF "Klassisches DOSBox statt DOSBox-X: ohne Shader, MT-32-Musik geht an das MIDI-Gerät" \
    "$data/script.log"
check "the user is told in one message, naming the shader and the MT-32" \
    [ "$(grep -c 'klassischen DOSBox.*keinen Shader und keine MT-32-Emulation' "$scratch/stderr")" -eq 1 ]
check "... and nothing about MT-32 ROMs, which classic DOSBox does not use" lacks_text "$scratch/stderr" ROM
pid=$(cat "$data/dosbox-x.pid")
args=$(ps -ww -p "$pid" -o args=)
check "its line reads 'dosbox-x --conf' with its configuration" \
    [ "${args%% -conf *}" = "dosbox-x --conf $data/dosbox.conf" ]
check "it is DOSBox itself" [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$(command -v dosbox)")" ]
# What the window says before the next start is the start's own message, for either edition.
script_dir="$source_dir/resources/script"
# shellcheck source=../../resources/script/lib/messages.sh
. "$script_dir/lib/messages.sh"
check "the start leaves its message for the window to say before the next one" \
    has_line "$data/start.notes" \
    "Soundausgabe"$'\tfallback\tlacks_both\t'"$(message de classic_lacks "$(message de lacks_both)")"$'\t'
check "... and the one a start of the other edition would give" \
    has_line "$data/start.notes" \
    "SoundausgabeZenit"$'\tfallback\tlacks_shader\t'"$(message de classic_lacks "$(message de lacks_shader)")"$'\t'

run_script "$path_classic" stoppen
DERLASTOR_FALLBACK_GEMELDET=lacks_both run_script "$path_classic" starten 2>"$scratch/stderr"
check "what the window said before the start is not said again" lacks_text "$scratch/stderr" DOSBox
check "... but logged" grep -qF "Vom Fenster vor dem Start gemeldet: DOSBox-X wurde nicht" \
    "$data/script.log"
run_script "$path_classic" stoppen
DERLASTOR_FALLBACK_GEMELDET=lacks_shader run_script "$path_classic" starten 2>"$scratch/stderr"
check "something else from the window leaves the script's own words to be said" \
    grep -qF "keinen Shader und keine MT-32-Emulation" "$scratch/stderr"
pid=$(cat "$data/dosbox-x.pid")

run_script "$path_classic" starten
check "a second starten starts no second DOSBox" [ "$(pgrep -c -f -- "-conf $data/dosbox.conf")" -eq 1 ]

run_script "$path_classic" stoppen
check "stoppen ends classic DOSBox" gone "$pid"
check "nothing of ours is listed afterwards" not_listed

# No shader, no MT-32: nothing is missing that the user chose.
write_ini 'Variante=0' 'Aufl%F6sung=2' 'Darstellung=0' 'Shader=0' 'Soundausgabe=1'
# A game that ends by itself after two seconds (36 timer ticks): one that ends at once would
# count as an emulator that did not start.
printf '\xb4\x00\xcd\x1a\x89\xd3\xb4\x00\xcd\x1a\x89\xd0\x29\xd8\x3d\x24\x00\x72\xf3\xcd\x20' \
    >"$data/classic/LASTOR.EXE"
run_script "$path_classic" starten 2>"$scratch/stderr"
check "choices classic DOSBox can play are started without a message" \
    [ ! -s "$scratch/stderr" ]
check "when the game ends by itself, the emulator ends too" wait_until 600 not_listed
# DOSBox writes its messages out when it ends.
check "it loaded our configuration" grep -qF "config file $data/dosbox.conf" "$data/script.log"
check "... and took every value in it" lacks_text "$data/script.log" "is not a valid value"

run_script "$path_bare" starten 2>"$scratch/stderr"
status=$?
check "with no emulator starten fails" [ "$status" -ne 0 ]
check "... says so in German" grep -qF "DOSBox-X wurde nicht gefunden" "$scratch/stderr"
check "... and in the log" grep -qF "Kein Emulator gefunden" "$data/script.log"
check "... and nothing is listed" not_listed
check "... after writing config.dat all the same" file_is "$data/classic/config.dat" $'01\r\n'

# "initial" leaves the kind of emulator it finds for the window.
# PATH | kind
note_cases=("$path_with_standin|dosbox-x" "$path_classic|dosbox" "$path_bare|none")
for entry in "${note_cases[@]}"; do
    IFS='|' read -r path kind <<<"$entry"
    run_script "$path" initial
    check "initial notes '$kind' in the data folder" file_is "$data/emulator" "$kind"$'\n'
done
head -c 20000000 /dev/zero | tr '\0' x >"$data/emulator"
run_script "$path_classic" initial
check "a large file in the note's place is replaced by the note" file_is "$data/emulator" $'dosbox\n'

# A desktop user sees neither standard error nor the log.
mkdir -p "$scratch/notifier-bin"
cat >"$scratch/notifier-bin/notify-send" <<'EOF'
#!/bin/bash
for fd in /proc/$$/fd/*; do readlink "$fd"; done >"$NOTIFIED.fds"
printf '%s\n' "$@" >"$NOTIFIED"
EOF
chmod +x "$scratch/notifier-bin/notify-send"
export NOTIFIED="$scratch/notified"
run_script "$path_bare:$scratch/notifier-bin" starten 2>/dev/null 7> >(cat >/dev/null)
check "... and as a desktop notification" \
    wait_until 300 grep -qsF "DOSBox-X wurde nicht gefunden" "$NOTIFIED"
check "... whose program, outliving the script, holds no pipe the launcher was handed" \
    lacks_text "$NOTIFIED.fds" pipe:

finish
