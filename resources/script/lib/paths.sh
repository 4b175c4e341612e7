# shellcheck shell=bash
# The data folder and the names of what the script keeps in it and reads beside it.
# Needs: HOME set (script.command checks it), and messages.sh (log, failure) for
# mount_base_dir. Defines: os, fast_path, data_dir and the file names below, settings_file,
# mount_base_dir, data_dir_look, data_dir_safe. Only names are settled here: nothing is
# created or read (data_dir_look and data_dir_safe look at the folder when they are called).

case "${OSTYPE:-}" in
darwin*) os=mac ;;
*) os=linux ;;
esac
# The way without programs: /proc for process states and command lines, and bash 5's builtins.
# Elsewhere (macOS's bash 3.2), or with DERLASTOR_PORTABLE=1 (so that the tests can run it
# here), the portable way through ps, wc and date.
fast_path=no
if [ -r /proc/self/stat ] && [ "${BASH_VERSINFO[0]}" -ge 5 ] && [ -z "${DERLASTOR_PORTABLE:-}" ]; then
    fast_path=yes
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
mt32_dir="$data_dir/mt32"
conf_file="$data_dir/dosbox-x.conf"
classic_conf_file="$data_dir/dosbox.conf"
log_file="$data_dir/script.log"
pid_file="$data_dir/dosbox-x.pid"
# How the emulator ended, noted by the one waiting for it (emulator.sh), for the window.
end_file="$data_dir/dosbox-x.end"
emulator_note="$data_dir/emulator"
mt32_state_file="$data_dir/mt32.state"
start_notes_file="$data_dir/start.notes"
lock_file="$data_dir/script.lock"
stop_file="$data_dir/stop.request"
stop_lock_file="$data_dir/stop.lock"
bundle_id="de.derlastor.DerLastor"
# Where the launcher's settings store lives (the script reads them through `defaults` on macOS).
if [ "$os" = mac ]; then
    settings_file="$HOME/Library/Preferences/$bundle_id.plist"
else
    xdg_base settings_file "${XDG_CONFIG_HOME:-}" "$HOME/.config"
    settings_file="$settings_file/DerLastor/DerLastor.ini"
fi
# The pair of MT-32 ROMs presented to DOSBox-X, under the names it opens.
mt32_set_name=mt32-dosbox
mt32_set_dir="$data_dir/$mt32_set_name"

# Mount paths the emulators take as they are.
mount_path_limit=200

# The data folder as the emulator configuration names it (mount_base). Both emulators
# expand % in [autoexec], a quote or line break ends a value there, DOSBox-X mounts no path
# with a byte outside printable ASCII (an umlaut, in UTF-8 or Latin-1), and a mount path of
# about 240 characters aborts them; such a folder is reached through a link of our own in a
# private temporary folder. Bytes are told apart in the C locale.
mount_base_dir() {
    local base link_dir link sum LC_ALL=C
    mount_base=$data_dir
    case "$data_dir" in
    *%* | *'"'* | *[!\ -~]*) ;;
    *) [ "${#data_dir}" -le "$mount_path_limit" ] && return 0 ;;
    esac
    base=${TMPDIR:-/tmp}
    base=${base%/}
    case "$base" in
    /*%* | /*'"'* | /*[!\ -~]*) base=/tmp ;;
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


# Whether the data folder is the user's alone: theirs, and writable by no one else. In a folder
# another user can write, any file of ours can be swapped for theirs between the moment it is
# written and the moment the emulator reads it (a configuration that mounts the home, say).
# Otherwise data_dir_unsafe is the message key that says why.
data_dir_unsafe=''
# data_dir_look: starts the listing of the folder on descriptor 5, for data_dir_safe to read,
# so that a word can go on meanwhile: "starten" waits for no program it need not.
data_dir_looking=no
data_dir_look() {
    [ -O "$data_dir" ] || return 0
    exec 5< <(exec ls -ldL -- "$data_dir" 2>/dev/null)
    data_dir_looking=yes
}
data_dir_safe() {
    local mode='' LC_ALL=C
    data_dir_unsafe=''
    if [ ! -O "$data_dir" ]; then
        data_dir_unsafe=data_dir_foreign
        return 1
    fi
    # The listing's mode, as in drwxr-xr-x: the group's and the others' write permission. A
    # listing that cannot be had tells nothing against the folder.
    if [ "$data_dir_looking" = yes ]; then
        IFS= read -r mode <&5
        exec 5<&-
        data_dir_looking=no
    else
        mode=$(ls -ldL -- "$data_dir" 2>/dev/null) || return 0
    fi
    case "$mode" in
    ?????w* | ????????w*)
        data_dir_unsafe=data_dir_open
        return 1
        ;;
    esac
}
