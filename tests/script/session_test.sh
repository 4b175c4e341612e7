#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# starten / stoppen against the stand-in emulator: listed on return, one at a time, stopped by
# its recorded pid only.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=0' \
    'SoundausgabeZenit=0'

# Handed a pipe as the launcher may be, by whoever started it.
run_script "$path_with_standin" starten 7> >(cat >/dev/null)
check "the emulator is listed when starten returns" listed
pid=$(cat "$data/dosbox-x.pid")
names_our_emulator() { [[ "$(ps -ww -p "$1" -o args=)" == *"dosbox-x --conf $data/dosbox-x.conf" ]]; }
detached() {
    [ "$(readlink "/proc/$1/fd/0")" = /dev/null ] &&
        [ "$(readlink "/proc/$1/fd/1")" = "$data/script.log" ] &&
        [ "$(readlink "/proc/$1/fd/2")" = "$data/script.log" ]
}
# Above all not the lock, which would make every later starten and stoppen wait for it.
holds_nothing_else() {
    local fd target
    for fd in "/proc/$1/fd/"*; do
        case "${fd##*/}" in 0 | 1 | 2) continue ;; esac
        target=$(readlink "$fd") || continue
        case "$target" in "$data/script.lock" | pipe:* | socket:*) return 1 ;; esac
    done
}
own_session() { [ "$(ps -p "$1" -o sid= | tr -d ' ')" = "$1" ]; }
check "the pid file names the listed emulator" names_our_emulator "$pid"
record="$standin_record/$pid.args"
check "the emulator gets --conf and the generated configuration" \
    file_is "$record" "--conf"$'\n'"$data/dosbox-x.conf"$'\n'
check "the emulator reads nothing and writes only to the log" detached "$pid"
check "... and holds neither the lock nor a pipe" holds_nothing_else "$pid"
check "the emulator runs in a session of its own" own_session "$pid"

run_script "$path_with_standin" starten
check "a second starten starts no second emulator" [ "$(standin_count)" -eq 1 ]
check "the first emulator still runs" alive "$pid"

run_script "$path_with_standin" _soundausgabe
check "a settings word while the emulator runs leaves it running" alive "$pid"

run_script "$path_with_standin" stoppen
check "stoppen ends the emulator" gone "$pid"
check "nothing of ours is listed after stoppen" not_listed
check "stoppen removes the pid file" [ ! -e "$data/dosbox-x.pid" ]

run_script "$path_with_standin" stoppen
check "stoppen with no emulator succeeds" [ $? -eq 0 ]

sleep 60 &
other=$!
helper_pids+=("$other")
printf '%s\n' "$other" >"$data/dosbox-x.pid"
run_script "$path_with_standin" stoppen
check "a pid file naming another process kills nothing" alive "$other"

printf '%s\n' "$other" >"$data/dosbox-x.pid"
run_script "$path_with_standin" starten
check "a pid file naming another process does not block starten" listed
check "... and that process still runs" alive "$other"
run_script "$path_with_standin" stoppen
check "stoppen ends the new emulator" not_listed

for junk in '' 'abc' '0' '-1' '1 2' "$other; kill $other" '99999999999999999999'; do
    printf '%s\n' "$junk" >"$data/dosbox-x.pid"
    run_script "$path_with_standin" stoppen
    check "a pid file holding '$junk' kills nothing" alive "$other"
done

# Processes a pid file may name that are not an emulator of ours, told apart by /proc and, on
# the portable path (as on macOS), by ps: a zombie that was one (leading a group of its own
# that holds nothing else), a process under our emulator's name with another data folder's
# configuration, or one whose data folder merely starts like ours.
keeper() { # NAME...: a process that runs under NAME (argv[0]) until killed, its pid in kept
    bash -c 'exec -a "$0" sleep 300' "$@" &
    kept=$!
    helper_pids+=("$kept")
}
# A zombie: its parent, sleep, never reaps it. It ends only once its parent is sleep: ending
# before, on a busy machine, it would be reaped by the bash that was still there.
bash -c 'setsid bash -c "until [ \"\$(ps -o comm= -p \$PPID)\" = sleep ]; do sleep 0.01; done
        exec -a \"\$0\" true" "dosbox-x --conf $0/dosbox-x.conf" &
    printf "%s\n" "$!" >"$1"
    exec sleep 300' "$data" "$scratch/zombie.pid" &
helper_pids+=("$!")
wait_until 300 [ -s "$scratch/zombie.pid" ]
zombie=$(cat "$scratch/zombie.pid")
is_zombie() { [[ "$(ps -p "$1" -o stat=)" == *Z* ]]; }
check "the zombie to test with is one" wait_until 300 is_zombie "$zombie"
keeper "dosbox-x --conf $scratch/elsewhere/dosbox-x.conf"
elsewhere=$kept
keeper "dosbox-x --conf ${data}2/dosbox-x.conf"
sibling=$kept
# what | pid | the process to keep alive
foreign_cases=("a zombie that was our emulator|$zombie|$other"
    "dosbox-x with another data folder's configuration|$elsewhere|$elsewhere"
    "dosbox-x with a data folder whose name starts like ours|$sibling|$sibling")
for portable in '' 1; do
    way=${portable:+portable}
    way=${way:-/proc}
    for entry in "${foreign_cases[@]}"; do
        IFS='|' read -r what named kept_alive <<<"$entry"
        printf '%s\n' "$named" >"$data/dosbox-x.pid"
        DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" stoppen
        check "$way: a pid file naming $what: stoppen kills nothing" alive "$kept_alive"
        printf '%s\n' "$named" >"$data/dosbox-x.pid"
        DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" starten
        check "... starten starts the game" listed
        check "... and records the new emulator" [ "$(cat "$data/dosbox-x.pid")" != "$named" ]
        DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" stoppen
        check "... which stoppen ends" not_listed
        check "... leaving the other process alone" alive "$kept_alive"
    done
done

# A settings file of many short lines keeps starten busy for a while.
{
    printf '%s\n' '[General]' 'Soundausgabe=1'
    head -c 200000 /dev/zero | tr '\0' '\n'
} >"$ini"
started_before=$(standin_count)
lock_held() { ! flock -n "$data/script.lock" true; }
run_script "$path_with_standin" starten &
starter=$!
helper_pids+=("$starter")
check "starten holds the lock while it works" wait_until 300 lock_held
run_script "$path_with_standin" stoppen
wait "$starter"
check "a stoppen that comes while starten works: no game is left" not_listed
check "... and at most the one emulator that starten started" \
    [ "$(standin_count)" -le $((started_before + 1)) ]
write_ini 'Soundausgabe=1'

# Stop wins over a start that has yet to start anything (here: one waiting for the lock that
# someone else holds), and stoppen answers without waiting for it. A stop request from before
# the start is the old click's: the start clears it.
(
    exec 3>>"$data/script.lock"
    flock 3
    exec sleep 300
) &
holder=$!
helper_pids+=("$holder")
wait_until 300 lock_held
printf 'stop\n' >"$data/stop.request"
started_before=$(standin_count)
run_script "$path_with_standin" starten &
starter=$!
helper_pids+=("$starter")
check "a start clears an earlier stop request" wait_until 300 [ ! -e "$data/stop.request" ]
PATH=$path_with_standin timeout 20 /bin/bash "$script" stoppen
check "stoppen returns while a start waits for the lock" [ $? -ne 124 ]
kill "$holder"
wait "$starter"
check "... and that start brings up no game" not_listed
check "... nor starts an emulator" [ "$(standin_count)" -eq "$started_before" ]
run_script "$path_with_standin" starten
check "the next start starts the game again" listed
run_script "$path_with_standin" stoppen

# A forking emulator: its whole group ends, whether its leader ends at once (a failed start)
# or later, leaving its child to run on.
child_gone() { gone "$(cat "$standin_record/child.pid")"; }
rm -f "$standin_record/child.pid"
STANDIN_FORK=early run_script "$path_with_standin" starten 2>/dev/null
check "an emulator whose leader ends at once: starten fails" [ $? -ne 0 ]
check "... and its child does not run on" wait_until 300 child_gone
check "... nothing of ours is listed" not_listed
rm -f "$standin_record/child.pid"
STANDIN_FORK=late run_script "$path_with_standin" starten
check "a forking emulator starts" listed
: >"$standin_record/leader.exit"
leader=$(cat "$data/dosbox-x.pid")
check "... its leader ends" wait_until 300 gone "$leader"
check "... its child still runs" alive "$(cat "$standin_record/child.pid")"
run_script "$path_with_standin" stoppen
check "stoppen ends the child its leader left" child_gone
check "... and removes the pid file" [ ! -e "$data/dosbox-x.pid" ]
rm -f "$standin_record/leader.exit"

# TERM to a start's process group (the launcher quitting) while its emulator has yet to appear
# in the listing: the emulator ends too, and no file is left half-written.
rm -f "$standin_record/hidden.pid"
STANDIN_HIDDEN=1 PATH=$path_with_standin setsid /bin/bash "$script" starten &
starter=$!
helper_pids+=("$starter")
check "an emulator that has not yet appeared runs" wait_until 300 [ -s "$standin_record/hidden.pid" ]
hidden=$(cat "$standin_record/hidden.pid")
kill -TERM -- "-$starter"
wait "$starter"
check "TERM to a start: it ends" gone "$starter"
check "... and so does the emulator it started" wait_until 300 gone "$hidden"
check "... no pid file is left" [ ! -e "$data/dosbox-x.pid" ]
check "... nor a temporary file" [ -z "$(find "$data" -name '*.??????')" ]

STANDIN_IGNORE_TERM=1 run_script "$path_with_standin" starten
pid=$(cat "$data/dosbox-x.pid")
run_script "$path_with_standin" stoppen
check "an emulator that ignores TERM is killed" gone "$pid"

# "starten" and "stoppen" begun at the same instant, after a game has been stopped before (so
# that an old stop request lies there): whichever comes first, no game is left running, on the
# way through /proc and the portable one.
standin_running() {
    local listing
    listing=$(/bin/ps -ww -A -o args=)
    case "$listing" in *"standin-bin/dosbox-x --conf $data/"*) return 0 ;; esac
    return 1
}
for portable in '' 1; do
    way=${portable:+portable}
    way=${way:-/proc}
    left=0
    for round in 1 2 3 4 5 6; do
        run_script "$path_with_standin" starten
        run_script "$path_with_standin" stoppen
        DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" starten &
        first=$!
        DERLASTOR_PORTABLE=$portable run_script "$path_with_standin" stoppen &
        second=$!
        wait "$first" "$second"
        # A start that lost the race may still be ending its emulator: it has a second for it.
        wait_until 30 not_listed
        if standin_running; then
            left=$((left + 1))
            run_script "$path_with_standin" stoppen
        fi
        : "$round"
    done
    check "$way: starten and stoppen at the same instant leave no game running ($left of 6 did)" \
        [ "$left" -eq 0 ]
done

# The portable way (ps, wc, date: macOS's) does what the one through /proc does.
export DERLASTOR_PORTABLE=1
run_script "$path_with_standin" starten
check "portable: the emulator is listed when starten returns" listed
pid=$(cat "$data/dosbox-x.pid")
check "... the pid file names it" names_our_emulator "$pid"
check "... in a session of its own" own_session "$pid"
run_script "$path_with_standin" starten
check "... a second starten starts no second one" [ "$(cat "$data/dosbox-x.pid")" = "$pid" ]
run_script "$path_with_standin" stoppen
check "... stoppen ends it" gone "$pid"
check "... and removes the pid file" [ ! -e "$data/dosbox-x.pid" ]
rm -f "$standin_record/child.pid"
STANDIN_FORK=late run_script "$path_with_standin" starten
: >"$standin_record/leader.exit"
leader=$(cat "$data/dosbox-x.pid")
check "... a forking emulator's leader ends" wait_until 300 gone "$leader"
run_script "$path_with_standin" stoppen
check "... and stoppen ends the child it left" child_gone
rm -f "$standin_record/leader.exit"
unset DERLASTOR_PORTABLE

finish
