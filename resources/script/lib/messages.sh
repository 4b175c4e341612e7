# shellcheck shell=bash
# What the script tells the player, in the player's language: English when the launcher's
# window is English (DERLASTOR_LANGUAGE=en, or an English locale when the script runs on its
# own), German everywhere else. The log keeps the German text.
# Each message is a printf template from message_table.sh with %s for its parts; the parts
# are only ever arguments.
# Also the one way to standard error (say), the log (log) and the user (tell_player,
# tell_user, tell_user_failure), with the notifier they start.
# Needs nothing to be loaded but script_dir set; log and the tell_ functions need paths.sh
# (log_file, os) and `word` by the time they are called. Defines: player_language,
# load_message_table, message,
# failure, terminal_text, say, log, tell_player, tell_user, tell_user_failure,
# close_descriptors.

case "${DERLASTOR_LANGUAGE:-}" in
en | de) player_language=$DERLASTOR_LANGUAGE ;;
*)
    case "${LC_ALL:-${LC_MESSAGES:-${LANG:-}}}" in
    en | en_* | en.*) player_language=en ;;
    *) player_language=de ;;
    esac
    ;;
esac

# The table, loaded once a run; before messages asked for in subshells, so that each of them
# does not load it again.
load_message_table() {
    declare -F message_template >/dev/null && return 0
    # shellcheck source=lib/message_table.sh
    . "$script_dir/lib/message_table.sh"
}

# message LANGUAGE KEY [PART...]: the message with its parts put in.
message() {
    local template
    load_message_table || return 1
    template=$(message_template "$1" "$2")
    shift 2
    # shellcheck disable=SC2059 # the template comes from the table above
    printf -- "$template" "$@"
}

# failure KEY [PART...]: keeps a failure for a later message, in German (write_failure) and in
# English (write_failure_en).
failure() {
    write_failure=$(message de "$@")
    write_failure_en=$(message en "$@")
}

# terminal_text VAR TEXT: TEXT with every control character written out as \xNN, so that
# nothing the script passes on (a path, the emulator's output) can drive the terminal. Cut
# first: bash takes quadratic time for pattern work on a long text.
terminal_text() {
    local tt_text=${2:0:4096} tt_before tt_code tt_out=''
    while [[ "$tt_text" == *[[:cntrl:]]* ]]; do
        tt_before=${tt_text%%[[:cntrl:]]*}
        printf -v tt_code '\\x%02x' "'${tt_text:${#tt_before}:1}"
        tt_out="$tt_out$tt_before$tt_code"
        tt_text=${tt_text:$((${#tt_before} + 1))}
    done
    printf -v "$1" '%s' "$tt_out$tt_text"
}

# The one way to standard error, headed "Der Lastor: " unless told --bare. A closed pipe
# there must not end the script (see script.command), and a failed write is only lost.
say() {
    local said head="Der Lastor: "
    [ "$1" = --bare ] && head='' && shift
    terminal_text said "$head$*"
    printf '%s\n' "$said" >&2 2>/dev/null
}

# Over this the log is moved to script.log.1 when a run opens it.
log_limit=1048576

# The log is opened once a run, and only as a plain file: never through a link, never a FIFO
# or device. Without one, lines go to standard error.
# Every program started costs milliseconds that "starten" adds to the wait for the game, so
# the size is checked once a run: on the fast path after the run's first line, from where that
# line left the log's end (log_size).
log_state=closed
log_size_due=no
open_log() {
    log_state=none
    if [ -L "$log_file" ] || { [ -e "$log_file" ] && [ ! -f "$log_file" ]; }; then
        say "$log_file ist keine gewöhnliche Datei, es wird nicht protokolliert."
        return 1
    fi
    # Another user's (or root's) log is theirs to read: a new one of the user's own replaces it.
    if [ -e "$log_file" ] && [ ! -O "$log_file" ]; then
        rm -f -- "$log_file" 2>/dev/null
    fi
    if [ "$fast_path" = yes ]; then
        log_size_due=yes
    elif [ -f "$log_file" ] && [ ! -d "$log_file.1" ] &&
        [ "$(wc -c <"$log_file")" -gt "$log_limit" ]; then
        mv -f -- "$log_file" "$log_file.1"
    fi
    { exec 8>>"$log_file"; } 2>/dev/null || return 1
    if [ ! -f /dev/fd/8 ] || [ ! -O /dev/fd/8 ]; then
        exec 8>&-
        return 1
    fi
    log_state=open
}

# log_size: the log's size in bytes, as of this run's last line (with fast_path, once a line
# has been written), in log_bytes; where /proc does not tell, through wc.
log_size() {
    local key value
    log_bytes=0
    if [ "$fast_path" = yes ]; then
        # An open file's position; appending has put it at the end.
        while IFS=$': \t' read -r key value; do
            if [ "$key" = pos ]; then
                log_bytes=$value
                return 0
            fi
        done 2>/dev/null </proc/self/fdinfo/8
    fi
    log_bytes=$(wc -c <"$log_file" 2>/dev/null) || return 1
    log_bytes=${log_bytes//[!0-9]/}
}

# Bash writes the time itself where it can.
log() {
    local now line
    [ "$log_state" = closed ] && open_log
    if [ "${BASH_VERSINFO[0]}" -ge 5 ]; then
        printf -v now '%(%Y-%m-%d %H:%M:%S)T' -1
    else
        now=$(date '+%Y-%m-%d %H:%M:%S')
    fi
    printf -v line '%s [%s] %s' "$now" "$word" "$*"
    if [ "$log_state" != open ]; then
        say --bare "$line"
        return 0
    fi
    printf '%s\n' "$line" >&8
    [ "$log_size_due" = yes ] || return 0
    # The line that found the log too big starts the new one as well.
    log_size_due=no
    if log_size && [ "$log_bytes" -gt "$log_limit" ] && [ ! -d "$log_file.1" ] &&
        mv -f -- "$log_file" "$log_file.1" 2>/dev/null; then
        exec 8>&-
        log_state=closed
        open_log && printf '%s\n' "$line" >&8
        log_size_due=no
    fi
}

# Drops every descriptor beyond the three standard ones, for a program that outlives this
# script: a pipe the launcher was handed by whoever started it would keep its reader waiting.
# (bash 3.2 closes a descriptor held in a variable only through eval; it is digits only.)
# shellcheck disable=SC2016 # expanded by the inner shell
close_descriptors='for fd in /dev/fd/*; do
    fd=${fd##*/}
    case $fd in 0 | 1 | 2 | *[!0-9]*) ;; *) eval "exec $fd>&-" ;; esac
done'

# Run as `/bin/bash -c "$tell_exec" NAME MESSAGE LAUNCHER OS`: the launcher's own message box
# first, else the desktop's notifier. The message is only ever an argument.
# shellcheck disable=SC2016
tell_exec="$close_descriptors"'
if [ -n "$2" ] && "$2" --meldung "$1"; then
    exit 0
fi
if [ "$3" = mac ]; then
    exec osascript -e "on run argv" \
        -e "display notification (item 1 of argv) with title \"Der Lastor\"" -e "end run" "$1"
fi
if command -v notify-send >/dev/null 2>&1; then
    exec notify-send "Der Lastor" "$1"
fi
if command -v zenity >/dev/null 2>&1; then
    exec zenity --error --no-markup --title="Der Lastor" --text="$1"
fi
exit 1'

# The one way to the user: the log (in German), standard error, and a message box or
# notification that runs on its own (in the player's language), so that no word ever waits for
# the user. With DERLASTOR_MESSAGES=log (the launcher's window has gone, or is going) the log
# alone. Run as `tell_player GERMAN ENGLISH`; tell_user and tell_user_failure take a message
# key from lib/messages.sh.
tell_player() {
    local message=$1 launcher=${DERLASTOR_LAUNCHER:-} detach=()
    log "Meldung: $1"
    [ "${DERLASTOR_MESSAGES:-}" = log ] && return 0
    [ "$player_language" = en ] && message=$2
    say "$message"
    case "$launcher" in
    /*) ;;
    *) launcher='' ;;
    esac
    if [ -n "$launcher" ] && { [ ! -f "$launcher" ] || [ ! -x "$launcher" ]; }; then
        launcher=''
    fi
    command -v setsid >/dev/null 2>&1 && detach=(setsid)
    ${detach[@]+"${detach[@]}"} /bin/bash -c "$tell_exec" derlastor-meldung "$message" \
        "$launcher" "$os" </dev/null >/dev/null 2>&1 &
}

tell_user() { # KEY [PART...]
    tell_player "$(message de "$@")" "$(message en "$@")"
}

tell_user_failure() { # KEY [PART...]: the failure kept by `failure` comes last
    tell_player "$(message de "$@" "$write_failure")" "$(message en "$@" "$write_failure_en")"
}
