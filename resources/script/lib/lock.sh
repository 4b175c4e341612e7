# shellcheck shell=bash
# The lock between the words, the stop request, and what a TERM cleans up. Loaded before the
# rest, so that "starten" can ask for the lock while the rest is still being loaded.
# Needs: messages.sh (log), paths.sh (lock_file, stop_file, pid_file); files.sh for
# request_stop (write_file). Defines: take_lock (lock_begin, lock_end), request_stop,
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
lock_begin() {
    local seconds=${1:-$lock_wait_seconds}
    locked=no lock_waiter=''
    command -v flock >/dev/null 2>&1 || return 0
    if [ -L "$lock_file" ] || { [ -e "$lock_file" ] && [ ! -f "$lock_file" ]; }; then
        log "$lock_file ist keine gewöhnliche Datei, fahre ohne Sperre fort"
        return 0
    fi
    { exec 9>>"$lock_file"; } 2>/dev/null || return 0
    if [ ! -f /dev/fd/9 ]; then
        exec 9>&-
        return 0
    fi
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
# starts the emulator; a "starten" clears it first, since it comes from an earlier click.
request_stop() {
    write_file "$stop_file" "stop"$'\n' || log "Konnte keinen Stopp anfordern: $write_failure"
}
# Only a file can be one: a folder or FIFO put there must not keep every start from starting.
stop_requested() { [ -f "$stop_file" ] && [ ! -L "$stop_file" ]; }
withdraw_stop() {
    if [ -L "$stop_file" ] || stop_requested; then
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
        rm -f -- "$pid_file"
    fi
    log "Abgebrochen durch ein Signal"
    exit 143
}
trap on_term TERM INT HUP
