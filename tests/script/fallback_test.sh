#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# Without DOSBox-X: classic DOSBox under the listed name, and a clear message when there is no
# emulator at all.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

write_ini 'Variante=0' 'Aufl%F6sung=2' 'Darstellung=0' 'Shader=1' 'Soundausgabe=3' \
    'SoundausgabeZenit=0'

run_script "$path_classic" starten
check "classic DOSBox is listed as the emulator when starten returns" listed
pid=$(cat "$data/dosbox-x.pid")
args=$(ps -ww -p "$pid" -o args=)
check "its line reads 'dosbox-x --conf' with its configuration" \
    [ "${args%% -conf *}" = "dosbox-x --conf $data/dosbox.conf" ]
check "it is DOSBox itself" [ "$(readlink "/proc/$pid/exe")" = "$(readlink -f "$(command -v dosbox)")" ]

run_script "$path_classic" starten
check "a second starten starts no second DOSBox" [ "$(pgrep -c -f -- "-conf $data/dosbox.conf")" -eq 1 ]

run_script "$path_classic" stoppen
check "stoppen ends classic DOSBox" gone "$pid"
check "nothing of ours is listed afterwards" not_listed

printf '\xcd\x20' >"$data/classic/LASTOR.EXE"
run_script "$path_classic" starten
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
check "... after writing config.dat all the same" file_is "$data/classic/config.dat" $'03\r\n'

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
