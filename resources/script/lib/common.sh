# shellcheck shell=bash
# Sourced by script.command: the data folder, the log, file writing, locking, reaching the user.

case "${OSTYPE:-}" in
darwin*) os=mac ;;
*) os=linux ;;
esac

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

if [ -z "${HOME:-}" ]; then
    say "HOME ist nicht gesetzt."
    exit 1
fi

# xdg_base NAME VALUE DEFAULT: as the XDG rules say, a folder that is not absolute counts as
# unset.
xdg_base() {
    case "$2" in
    /*) printf -v "$1" '%s' "$2" ;;
    *) printf -v "$1" '%s' "$3" ;;
    esac
}

if [ "$os" = mac ]; then
    data_dir="$HOME/Library/Application Support/DerLastor"
else
    xdg_base data_base "${XDG_DATA_HOME:-}" "$HOME/.local/share"
    data_dir="$data_base/DerLastor"
fi

case "$data_dir" in
/*) ;;
*)
    say "Datenordner ist kein absoluter Pfad."
    exit 1
    ;;
esac

mt32_dir="$data_dir/mt32"
conf_file="$data_dir/dosbox-x.conf"
classic_conf_file="$data_dir/dosbox.conf"
log_file="$data_dir/script.log"
pid_file="$data_dir/dosbox-x.pid"
emulator_note="$data_dir/emulator"
lock_file="$data_dir/script.lock"
stop_file="$data_dir/stop.request"
bundle_id="de.derlastor.DerLastor"
# Where the launcher's settings store lives (the script reads them through `defaults` on macOS).
if [ "$os" = mac ]; then
    settings_file="$HOME/Library/Preferences/$bundle_id.plist"
else
    xdg_base settings_file "${XDG_CONFIG_HOME:-}" "$HOME/.config"
    settings_file="$settings_file/DerLastor/DerLastor.ini"
fi
flatpak_id="com.dosbox_x.DOSBox-X"
log_limit=1048576
settings_limit=1048576
key_limit=64
value_limit=256
stop_wait_tenths=50
start_wait_steps=250
# How long "starten" and "initial" wait for the lock, and "stoppen", which must answer at once
# whatever a "starten" is doing (it leaves that one a stop request instead).
lock_wait_seconds=20
stop_lock_wait_seconds=1
# How long a file reached through a link may take to be read.
read_wait_seconds=3

# Longest settings line read at all: a key, "=", a value, with room for blanks and quotes.
line_limit=$((key_limit + value_limit + 8))
# How long a freshly started emulator is watched: one that ends within it did not start the
# game (no display, a crash, nothing to run).
start_settle_tenths=10
# What a game window needs beyond its picture: the frame, the title bar and DOSBox-X's menu bar.
window_frame_width=16
window_frame_height=80
# Mount paths the emulators take as they are.
mount_path_limit=200

# The log is opened once a run, and only as a plain file: never through a link, never a FIFO
# or device. Without one, lines go to standard error.
log_state=closed
open_log() {
    log_state=none
    if [ -L "$log_file" ] || { [ -e "$log_file" ] && [ ! -f "$log_file" ]; }; then
        say "$log_file ist keine gewöhnliche Datei, es wird nicht protokolliert."
        return 1
    fi
    # Every program started costs milliseconds that "starten" adds to the wait for the game, so
    # the size is checked once a run.
    if [ -f "$log_file" ] && [ ! -d "$log_file.1" ] &&
        [ "$(wc -c <"$log_file")" -gt "$log_limit" ]; then
        mv -f -- "$log_file" "$log_file.1"
    fi
    { exec 8>>"$log_file"; } 2>/dev/null || return 1
    if [ ! -f /dev/fd/8 ]; then
        exec 8>&-
        return 1
    fi
    log_state=open
}

# Bash writes the time itself where it can.
log() {
    local now
    [ "$log_state" = closed ] && open_log
    if [ "${BASH_VERSINFO[0]}" -ge 5 ]; then
        printf -v now '%(%Y-%m-%d %H:%M:%S)T' -1
    else
        now=$(date '+%Y-%m-%d %H:%M:%S')
    fi
    if [ "$log_state" = open ]; then
        printf '%s [%s] %s\n' "$now" "$word" "$*" >&8
    else
        say --bare "$now [$word] $*"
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

# Run as `/bin/bash -c "$clean_exec" NAME PROGRAM ARGS...`: PROGRAM runs under NAME with only
# its three descriptors.
# shellcheck disable=SC2016
clean_exec="$close_descriptors"'
exec -a "$0" "$@"'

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

if [ ! -d "$data_dir" ] && ! mkdir -p -- "$data_dir" 2>/dev/null; then
    tell_user data_dir "$data_dir"
    exit 1
fi

make_dir() {
    [ -d "$1" ] || mkdir -p -- "$1"
}

# open_plain FILE: opens FILE on descriptor 6 for reading, only as a regular file and never
# through a link: a FIFO or device there would block the open or never end. What was opened
# is looked at again, for one swapped in between.
open_plain() {
    [ -f "$1" ] && [ ! -L "$1" ] || return 1
    { exec 6<"$1"; } 2>/dev/null || return 1
    if [ ! -f /dev/fd/6 ]; then
        exec 6<&-
        return 1
    fi
}

# open_linked FILE BYTES: as open_plain, but a link is followed: its target, which may lie in a
# folder someone else controls, is copied by a helper that is given read_wait_seconds, and the
# copy (at most BYTES) is what is opened. close_linked removes it.
read_copy=''
open_linked() {
    local file=$1 bytes=$2 reader watcher copied=no
    if [ ! -L "$file" ]; then
        open_plain "$file"
        return
    fi
    [ -f "$file" ] || return 1
    read_copy=$(mktemp "$data_dir/read.XXXXXX" 2>/dev/null) || {
        read_copy=''
        return 1
    }
    head -c "$bytes" -- "$file" >"$read_copy" 2>/dev/null </dev/null &
    reader=$!
    # The watcher ends its sleep when it is told to go.
    (
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$read_wait_seconds" &
        sleeper=$!
        wait "$sleeper"
        kill -KILL "$reader"
    ) </dev/null >/dev/null 2>&1 &
    watcher=$!
    waiting_pid=$reader
    wait "$reader" && copied=yes
    waiting_pid=''
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    if [ "$copied" = yes ] && open_plain "$read_copy"; then
        return 0
    fi
    log "$file ließ sich nicht in ${read_wait_seconds} s lesen"
    close_linked
    return 1
}
close_linked() {
    exec 6<&-
    [ -n "$read_copy" ] && rm -f -- "$read_copy"
    read_copy=''
}

# Why the last write_file, copy_file or begin_write failed, in words for the user (German, and
# English in write_failure_en; see `failure`).
write_failure='' write_failure_en=''

# begin_write TARGET: checks that TARGET may be replaced and creates the temporary file for it
# in the same folder (unpredictable, created exclusively), named in write_tmp. A link is
# replaced, never written through; a folder, FIFO or device in its place is a failure.
begin_write() {
    local target=$1 dir
    write_tmp='' write_failure='' write_failure_en=''
    if [ -L "$target" ]; then
        :
    elif [ -d "$target" ]; then
        failure is_folder "$target"
    elif [ -e "$target" ] && [ ! -f "$target" ]; then
        failure not_plain_file "$target"
    fi
    if [ -n "$write_failure" ]; then
        log "Konnte $target nicht schreiben: $write_failure"
        return 1
    fi
    dir=${target%/*}
    if ! write_tmp=$(mktemp "$target.XXXXXX" 2>/dev/null) || [ -z "$write_tmp" ]; then
        write_tmp=''
        if [ ! -w "$dir" ]; then
            failure folder_read_only "$dir"
        else
            failure no_file_in "$dir"
        fi
        log "Konnte $target nicht schreiben: $write_failure"
        return 1
    fi
}

# end_write TARGET CONTENT: fills the file begin_write made and renames it into place, so that
# a reader (the emulator, SOUNDCFG) never sees half of it.
end_write() {
    local target=$1 content=$2
    if printf '%s' "$content" >"$write_tmp" 2>/dev/null && mv -f -- "$write_tmp" "$target"; then
        return 0
    fi
    rm -f -- "$write_tmp"
    failure not_writable "$target"
    log "Konnte $target nicht schreiben: $write_failure"
    return 1
}

# A file that already holds the text is left as it is.
write_file() {
    local target=$1 content=$2 old=''
    if open_plain "$target"; then
        IFS= read -r -d '' old <&6
        exec 6<&-
        [ "$old" = "$content" ] && return 0
    fi
    begin_write "$target" && end_write "$target" "$content"
}

copy_file() {
    local source=$1 target=$2
    begin_write "$target" || return 1
    if cp -- "$source" "$write_tmp" && mv -f -- "$write_tmp" "$target"; then
        return 0
    fi
    rm -f -- "$write_tmp"
    failure not_copied "$target"
    log "Konnte $target nicht kopieren"
    return 1
}

# Serialises the words that start and stop the emulator, so that a "stoppen" that arrives while
# "starten" is still at work stops what that run starts. Opened without truncation and only as
# a plain file, so a link or a FIFO in its place neither loses its target's data nor hangs.
# take_lock [SECONDS]: the wait runs in a child (whose lock is this run's too, on the same open
# file), so that a TERM is answered at once. Sets locked to yes or no.
locked=no
take_lock() {
    local seconds=${1:-$lock_wait_seconds}
    locked=no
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
    waiting_pid=$!
    if wait "$waiting_pid"; then
        locked=yes
    else
        log "Sperre nicht erhalten, fahre ohne fort"
    fi
    waiting_pid=''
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

# The data folder as the emulator configuration names it (mount_base). Both emulators
# expand % in [autoexec], a quote or line break ends a value there, and a mount path of about
# 240 characters aborts them; such a folder is reached through a link of our own in a private
# temporary folder.
mount_base_dir() {
    local base link_dir link sum
    mount_base=$data_dir
    case "$data_dir" in
    *%* | *'"'* | *[[:cntrl:]]*) ;;
    *) [ "${#data_dir}" -le "$mount_path_limit" ] && return 0 ;;
    esac
    base=${TMPDIR:-/tmp}
    base=${base%/}
    case "$base" in
    /*%* | /*'"'* | /*[[:cntrl:]]*) base=/tmp ;;
    /*) [ "${#base}" -le 100 ] || base=/tmp ;;
    *) base=/tmp ;;
    esac
    link_dir="$base/derlastor-$UID"
    if ! mkdir -m 700 -- "$link_dir" 2>/dev/null &&
        { [ -L "$link_dir" ] || [ ! -d "$link_dir" ] || [ ! -O "$link_dir" ]; }; then
        failure link_foreign "$link_dir" "$data_dir"
        log "Konnte keinen kurzen Weg zum Datenordner anlegen: $link_dir ist nicht unser Ordner"
        return 1
    fi
    read -r sum _ < <(printf '%s' "$data_dir" | cksum)
    link="$link_dir/$sum"
    if [ ! -L "$link" ] || [ ! "$link" -ef "$data_dir" ]; then
        rm -f -- "$link"
        ln -s -- "$data_dir" "$link" 2>/dev/null
        if [ ! -L "$link" ] || [ ! "$link" -ef "$data_dir" ]; then
            failure data_unreachable "$data_dir"
            log "Konnte den kurzen Weg $link zum Datenordner nicht anlegen"
            return 1
        fi
    fi
    mount_base=$link
}

# A TERM (the launcher quitting ends the whole group of this run) leaves no temporary file
# and no emulator this run started or was stopping.
waiting_pid=''
owned_emulator=''
on_term() {
    trap '' TERM INT HUP
    [ -n "$waiting_pid" ] && kill -KILL "$waiting_pid" 2>/dev/null
    [ -n "$write_tmp" ] && rm -f -- "$write_tmp"
    [ -n "$read_copy" ] && rm -f -- "$read_copy"
    if [ -n "$owned_emulator" ] && declare -F end_emulator_group >/dev/null; then
        end_emulator_group "$owned_emulator"
        rm -f -- "$pid_file"
    fi
    log "Abgebrochen durch ein Signal"
    exit 143
}
write_tmp=''
trap on_term TERM INT HUP
