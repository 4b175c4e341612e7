# shellcheck shell=bash
# The lock between the words, the stop request, and what a TERM cleans up. Loaded before the
# rest, so that "starten" can ask for the lock while the rest is still being loaded.
# Needs: messages.sh (log), paths.sh (lock_file, stop_file, stop_lock_file, pid_file, end_file); files.sh
# for request_stop (write_file). Defines: take_lock (lock_begin, lock_end), request_stop,
# stop_requested, withdraw_stop, on_term, waiting_pid, owned_emulator.

# How long "starten" and "initial" wait for the lock, and "stoppen", which must answer at once
# whatever a "starten" is doing (it leaves that one a stop request instead).
lock_wait_seconds=20
stop_lock_wait_seconds=1

# The lock serialises the words that start and stop the emulator, so that a "stoppen" that
# arrives while "starten" is still at work stops what that run starts. Opened without
# truncation and only as a plain file, so a link or a FIFO in its place neither loses its
# target's data nor hangs.
# take_lock [SECONDS]: the wait runs in a child (whose lock is this run's too, on the same open
# file), so that a TERM is answered at once. Sets locked to yes or no. Split in two as
# lock_begin [SECONDS] and lock_end, the script can go on loading while that child starts.
locked=no
lock_waiter=''
# open_lock FD FILE: opens FILE for locking on descriptor FD (7 or 9), only as a plain file of
# the user's own: one that another user (or root) left there is replaced, since its owner could
# hold its lock for ever.
open_lock() {
    local fd=$1 file=$2
    if [ -L "$file" ] || { [ -e "$file" ] && [ ! -f "$file" ]; }; then
        log "$file ist keine gewöhnliche Datei, fahre ohne Sperre fort"
        return 1
    fi
    if [ -e "$file" ] && [ ! -O "$file" ]; then
        log "$file gehört einem anderen Benutzer und wird ersetzt"
        rm -f -- "$file" 2>/dev/null
    fi
    # bash 3.2 opens a descriptor given in a variable only through eval; it is 7 or 9.
    { eval "exec $fd>>\"\$file\""; } 2>/dev/null || return 1
    if [ ! -f "/dev/fd/$fd" ] || [ ! -O "/dev/fd/$fd" ]; then
        eval "exec $fd>&-"
        return 1
    fi
}
lock_begin() {
    local seconds=${1:-$lock_wait_seconds}
    locked=no lock_waiter=''
    command -v flock >/dev/null 2>&1 || return 0
    open_lock 9 "$lock_file" || return 0
    flock -w "$seconds" 9 &
    lock_waiter=$!
    waiting_pid=$lock_waiter
}
lock_end() {
    [ -n "$lock_waiter" ] || return 0
    if wait "$lock_waiter"; then
        locked=yes
    else
        log "Sperre nicht erhalten, fahre ohne fort"
    fi
    lock_waiter='' waiting_pid=''
}
take_lock() {
    lock_begin "$@"
    lock_end
}

# A "stoppen" leaves this for a "starten" at work, which looks for it before and after it
# starts the emulator; a "starten" clears it first, since it comes from an earlier click,
# unless a "stoppen" is still at work: then it came at the same moment as the start, and the
# start gives way. A "stoppen" holds stop.lock shared for its whole run, from before its
# request; a "starten" clears a request only while it holds that lock alone.
request_stop() {
    if command -v flock >/dev/null 2>&1 && open_lock 7 "$stop_lock_file"; then
        flock -s -w 1 7 || log "Stoppsperre nicht erhalten, fahre ohne fort"
    fi
    write_file "$stop_file" "stop"$'\n' || log "Konnte keinen Stopp anfordern: $write_failure"
}
# Only a file of the user's can be one: a folder or FIFO put there must not keep every start
# from starting, nor another user's file.
stop_requested() { [ -f "$stop_file" ] && [ ! -L "$stop_file" ] && [ -O "$stop_file" ]; }
withdraw_stop() {
    [ -e "$stop_file" ] || [ -L "$stop_file" ] || return 0
    if stop_requested && command -v flock >/dev/null 2>&1 && open_lock 7 "$stop_lock_file"; then
        if ! flock -n 7; then
            exec 7>&-
            log "Ein Stopp ist zugleich unterwegs"
            return 0
        fi
        rm -f -- "$stop_file" 2>/dev/null
        exec 7>&-
        return 0
    fi
    if [ -L "$stop_file" ] || [ -f "$stop_file" ]; then
        rm -f -- "$stop_file" 2>/dev/null
    fi
}

# A TERM (the launcher quitting ends the whole group of this run) leaves no temporary file
# (nor mt32.sh's folder of them) and no emulator this run started or was stopping.
waiting_pid=''
owned_emulator=''
on_term() {
    trap '' TERM INT HUP
    [ -n "$waiting_pid" ] && kill -KILL "$waiting_pid" 2>/dev/null
    [ -n "${write_tmp:-}" ] && rm -f -- "$write_tmp"
    [ -n "${read_copy:-}" ] && rm -f -- "$read_copy"
    [ -n "${mt32_work:-}" ] && rm -rf -- "$mt32_work"
    if [ -n "$owned_emulator" ] && declare -F end_emulator_group >/dev/null; then
        end_emulator_group "$owned_emulator"
        rm -f -- "$pid_file" "$end_file"
    fi
    log "Abgebrochen durch ein Signal"
    exit 143
}
trap on_term TERM INT HUP
