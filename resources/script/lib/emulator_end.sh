# shellcheck shell=bash
# Ending the emulator with whatever it forked, and what it said when it ended at once.
# Needs: paths.sh (pid_file, end_file, log_file), lock.sh (owned_emulator), messages.sh (log,
# log_state), files.sh (open_plain), emulator.sh (emulator_runs, group_members, pause). Defines:
# stop_emulator (which fails when there was no emulator of ours to stop), end_emulator_group,
# emulator_end_status, emulator_output.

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

# Ends what this run started at once, with whatever it forked.
end_emulator_group() {
    local left=no
    signal_emulator KILL "$1"
    wait_gone "$1" 20 || left=yes
    [ "$left" = no ] || log "Emulator $1 läuft noch"
}

# emulator_end_status PID: the exit status of the emulator PID as its owner noted it, in
# group_status; empty when the owner has not noted its end within a few seconds.
emulator_end_status() {
    local tenths=0 line='' end pid status
    group_status=''
    while [ "$tenths" -lt 50 ]; do
        if open_plain "$end_file"; then
            IFS= read -r -n 64 line <&6
            exec 6<&-
            read -r end pid status <<<"$line"
            case "$end/$pid/$status" in
            ended/"$1"/* | stopped/"$1"/*)
                case "$status" in '' | *[!0-9]*) ;; *) group_status=$status ;; esac
                return 0
                ;;
            esac
        fi
        pause 0.1
        tenths=$((tenths + 1))
    done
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
