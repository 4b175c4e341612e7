#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# How a game ended, as the one waiting for the emulator notes it in dosbox-x.end for the window:
# a crash or an error status after "starten" is done, a normal end, and a stop.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0' \
    'SoundausgabeZenit=0'
end_file="$data/dosbox-x.end"

ends_as() { # PID WORD [STATUS]: the end file says how PID ended, or that it runs
    [ "$(cat "$end_file" 2>/dev/null)" = "$2 $1${3:+ $3}" ]
}
noted_as() { wait_until 100 ends_as "$@"; }
owner_of() { ps -o ppid= -p "$1" | tr -d ' '; }
not_listed_as_ours() { [[ "$(ps -ww -p "$1" -o args=)" != *"dosbox-x --conf"* ]]; }
logged() { grep -qF -- "$1" "$data/script.log"; }
# The owner outlives "starten": it must keep neither the lock (every later word would wait for
# it) nor a pipe of whoever ran the script.
holds_nothing_else() {
    local fd target
    for fd in "/proc/$1/fd/"*; do
        target=$(readlink "$fd") || continue
        case "$target" in "$data/script.lock" | "$data/stop.lock" | pipe:* | socket:*) return 1 ;; esac
    done
}
private() { [ "$(stat -c %a "$end_file")" = 600 ]; }

# How it ends (STANDIN_END), and the word and status noted.
while read -r how word status what; do
    rm -f -- "$end_file" "$STANDIN_RECORD/go"
    STANDIN_END=$how run_script "$path_with_standin" starten
    pid=$(cat "$data/dosbox-x.pid")
    check "$what: listed when starten returns" listed
    check "$what: noted as running meanwhile" ends_as "$pid" running
    : >"$STANDIN_RECORD/go"
    owner=$(owner_of "$pid")
    check "$what: the emulator's owner is not listed as the emulator" \
        not_listed_as_ours "$owner"
    if [ -d /proc ]; then
        check "$what: the owner holds neither a lock nor a pipe" holds_nothing_else "$owner"
    fi
    check "$what: noted as '$word $status'" noted_as "$pid" "$word" "$status"
    check "$what: ... in a file of the user's alone" private
    check "$what: ... and the log says so" logged "Emulator $pid hat sich beendet (Status $status)"
    check "$what: the owner is gone too" gone "$owner"
    check "$what: nothing of ours is listed" not_listed
done <<'CASES'
segv ended 139 a crash
3 ended 3 an error status
0 ended 0 a normal end
CASES

# A stop is no crash, and ends the emulator, not only its owner.
rm -f -- "$end_file"
run_script "$path_with_standin" starten
pid=$(cat "$data/dosbox-x.pid")
owner=$(owner_of "$pid")
run_script "$path_with_standin" stoppen
check "stoppen ends the emulator" gone "$pid"
check "... and it is noted as stopped, with its status" \
    noted_as "$pid" stopped 0
check "... and its owner is gone" wait_until 50 gone "$owner"

# One that ignores TERM is ended hard, and that is a stop too.
rm -f -- "$end_file"
STANDIN_IGNORE_TERM=1 run_script "$path_with_standin" starten
pid=$(cat "$data/dosbox-x.pid")
run_script "$path_with_standin" stoppen
check "stoppen ends an emulator that ignores TERM" gone "$pid"
check "... noted as stopped" noted_as "$pid" stopped 137

# An end in the first second is told by starten itself; the window must not tell it again.
rm -f -- "$end_file"
STANDIN_END=1 STANDIN_END_AFTER=0 run_script "$path_with_standin" starten
check "an emulator that ends at once leaves no end to tell" [ ! -e "$end_file" ]
check "... starten said it, with the status" logged "hat sich sofort beendet (Status 1)"

# What an earlier game left is not told again after a start that starts nothing.
printf 'ended 12345 139\n' >"$end_file"
run_script "$path_bare" starten
check "a start without an emulator leaves no earlier end behind" [ ! -e "$end_file" ]

finish
