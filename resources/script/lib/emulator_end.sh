# shellcheck shell=bash
# Ending the emulator with whatever it forked, and what it said when it ended at once.
# Needs: paths.sh (pid_file, log_file), lock.sh (owned_emulator), messages.sh (log, log_state),
# emulator.sh (emulator_runs, group_members, pause). Defines: stop_emulator (which fails when
# there was no emulator of ours to stop), end_emulator_group, emulator_output.

# How long stoppen waits for TERM to work, in tenths of a second.
stop_wait_tenths=50

# The first lines the emulator wrote to the log from byte OFFSET on: DOSBox-X heads its
# chatter with "LOG:", so the other lines, which say what went wrong, come first. The script's
# own lines in between are not the emulator's.
emulator_output() {
    local offset=$1 lines
    [ "$log_state" = open ] || return 0
    lines=$(tail -c +"$((offset + 1))" -- "$log_file" 2>/dev/null | head -c 65536 | tr -d '\r' |
        grep -v '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9] [0-9:]\{8\} \[')
    { grep -v '^LOG:' <<<"$lines" | grep -v '^[[:space:]]*$'; grep '^LOG:' <<<"$lines"; } |
        head -n 3
}

# wait_gone PID TENTHS [SIGNAL]: waits for the emulator and all of its group to go, repeating
# SIGNAL twice a second; an emulator that is still starting up can lose the first one.
wait_gone() {
    local pid=$1 limit=$2 signal=${3:-} tenths=0
    while emulator_runs "$pid"; do
        [ "$tenths" -ge "$limit" ] && return 1
        pause 0.1
        tenths=$((tenths + 1))
        if [ -n "$signal" ] && [ $((tenths % 5)) -eq 0 ]; then
            signal_emulator "$signal" "$pid"
        fi
    done
}

# The group is signalled when the emulator leads one (macOS has no setsid: there it shares the
# launcher's group, and only the emulator itself is signalled).
signal_emulator() {
    local signal=$1 pid=$2
    if group_members "$pid"; then
        kill "-$signal" -- "-$pid" 2>/dev/null
    else
        kill "-$signal" "$pid" 2>/dev/null
    fi
}

# Ends what this run started at once, with whatever it forked; group_status is the emulator's
# exit status when this run started it. (Bash would tell standard error of the killed job,
# naming its command line.)
end_emulator_group() {
    local left=no
    {
        signal_emulator KILL "$1"
        wait_gone "$1" 20 || left=yes
        wait "$1"
        group_status=$?
    } 2>/dev/null
    [ "$left" = no ] || log "Emulator $1 läuft noch"
}

stop_emulator() {
    local pid
    if ! running_pid; then
        [ -f "$pid_file" ] && rm -f -- "$pid_file"
        return 1
    fi
    pid=$recorded
    log "Emulator $pid wird beendet"
    owned_emulator=$pid
    signal_emulator TERM "$pid"
    if ! wait_gone "$pid" "$stop_wait_tenths" TERM; then
        log "Emulator $pid reagiert nicht, wird hart beendet"
        end_emulator_group "$pid"
    fi
    owned_emulator=''
    rm -f -- "$pid_file"
}
