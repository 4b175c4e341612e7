# shellcheck shell=bash
# Sourced by script.command: the data folder, the log, file writing, locking, reaching the user.

case "${OSTYPE:-}" in
darwin*) os=mac ;;
*) os=linux ;;
esac

if [ -z "${HOME:-}" ]; then
    echo "Der Lastor: HOME ist nicht gesetzt." >&2
    exit 1
fi

if [ "$os" = mac ]; then
    data_dir="$HOME/Library/Application Support/DerLastor"
else
    data_base=${XDG_DATA_HOME:-}
    case "$data_base" in
    /*) ;;
    *) data_base="$HOME/.local/share" ;;
    esac
    data_dir="$data_base/DerLastor"
fi

# The data folder is written into the emulator configuration; a quote or a line break would
# change its meaning there.
case "$data_dir" in
/*) ;;
*)
    echo "Der Lastor: Datenordner ist kein absoluter Pfad." >&2
    exit 1
    ;;
esac
case "$data_dir" in
*$'\n'* | *$'\r'* | *'"'*)
    echo "Der Lastor: Datenordner enthält unzulässige Zeichen." >&2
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
bundle_id="de.derlastor.DerLastor"
# Where the launcher's settings store lives (the script reads them through `defaults` on macOS).
if [ "$os" = mac ]; then
    settings_file="$HOME/Library/Preferences/$bundle_id.plist"
else
    settings_file=${XDG_CONFIG_HOME:-}
    case "$settings_file" in
    /*) ;;
    *) settings_file="$HOME/.config" ;;
    esac
    settings_file="$settings_file/DerLastor/DerLastor.ini"
fi
flatpak_id="com.dosbox_x.DOSBox-X"
log_limit=1048576
settings_limit=1048576
key_limit=64
value_limit=256
stop_wait_tenths=50
start_wait_steps=250

[ -d "$data_dir" ] || mkdir -p -- "$data_dir" || exit 1

log_checked=no

# Every program started costs milliseconds that "starten" adds to the wait for the game, so
# the log is checked for size once a run and bash writes the time itself where it can.
log() {
    local now
    if [ "$log_checked" = no ]; then
        log_checked=yes
        if [ -f "$log_file" ] && [ "$(wc -c <"$log_file")" -gt "$log_limit" ]; then
            mv -f -- "$log_file" "$log_file.1"
        fi
    fi
    if [ "${BASH_VERSINFO[0]}" -ge 5 ]; then
        printf -v now '%(%Y-%m-%d %H:%M:%S)T' -1
    else
        now=$(date '+%Y-%m-%d %H:%M:%S')
    fi
    printf '%s [%s] %s\n' "$now" "$word" "$*" >>"$log_file"
}

make_dir() {
    [ -d "$1" ] || mkdir -p -- "$1"
}

# Replaces a file in one step, so that a reader (the emulator, SOUNDCFG) never sees half of it.
# A file that already holds the text is left as it is.
write_file() {
    local target=$1 content=$2 tmp old=''
    if [ -f "$target" ]; then
        IFS= read -r -d '' old <"$target"
        [ "$old" = "$content" ] && return 0
    fi
    tmp="$target.tmp.$$"
    if printf '%s' "$content" >"$tmp" && mv -f -- "$tmp" "$target"; then
        return 0
    fi
    rm -f -- "$tmp"
    log "Konnte $target nicht schreiben"
    return 1
}

copy_file() {
    local source=$1 target=$2 tmp
    tmp="$target.tmp.$$"
    if cp -- "$source" "$tmp" && mv -f -- "$tmp" "$target"; then
        return 0
    fi
    rm -f -- "$tmp"
    log "Konnte $target nicht kopieren"
    return 1
}

# Run as `/bin/bash -c "$clean_exec" NAME PROGRAM ARGS...` for a program that outlives this
# script: it runs under NAME and drops every descriptor beyond its three that the launcher was
# handed by whoever started it, since a pipe it kept open would keep its reader waiting.
# (bash 3.2 closes a descriptor held in a variable only through eval; it is digits only.)
# shellcheck disable=SC2016 # expanded by the inner shell
clean_exec='for fd in /dev/fd/*; do
    fd=${fd##*/}
    case $fd in 0 | 1 | 2 | *[!0-9]*) ;; *) eval "exec $fd>&-" ;; esac
done
exec -a "$0" "$@"'

tell_user() {
    local title="Der Lastor" message="$*" notifier=()
    echo "$title: $message" >&2
    if [ "$os" = mac ]; then
        notifier=(osascript -e "display notification \"$message\" with title \"$title\"")
    elif command -v notify-send >/dev/null 2>&1; then
        notifier=(notify-send "$title" "$message")
    elif command -v zenity >/dev/null 2>&1; then
        notifier=(zenity --error --title="$title" --text="$message")
    else
        return 0
    fi
    /bin/bash -c "$clean_exec" "${notifier[0]}" "${notifier[@]}" </dev/null >/dev/null 2>&1 9>&- &
}

# Serialises the words that start and stop the emulator, so that a "stoppen" that arrives while
# "starten" is still at work stops what that run starts.
take_lock() {
    command -v flock >/dev/null 2>&1 || return 0
    exec 9>"$lock_file" || return 0
    flock -w 20 9 || log "Sperre nicht erhalten, fahre ohne fort"
}
