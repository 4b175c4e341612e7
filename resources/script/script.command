#!/bin/bash
# Der Lastor control script, run by the launcher as `/bin/bash script.command WORD`.
# The launcher waits for every run and reads neither its output nor its exit status; the
# user's choices come from the launcher's settings store, never from the command line.
# Kept to bash 3.2 so that it runs unchanged on macOS.
set -u
umask 022

word=${1:-}

script_dir=$(cd -- "$(dirname -- "${BASH_SOURCE[0]}")" && pwd -P) || exit 1
res_dir=$(dirname -- "$script_dir")

case "$(uname -s)" in
Darwin) os=mac ;;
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
lock_file="$data_dir/script.lock"
bundle_id="de.derlastor.DerLastor"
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

# --- Settings ---------------------------------------------------------------------------------

settings_loaded=no
# Filled by `setting`, always with one of the values it allows.
Variante='' Aufloesung='' Darstellung='' Shader='' Soundausgabe='' SoundausgabeZenit=''
Architektur=''

# Keeps the raw text of each known key in raw_<name>; every other key is ignored.
remember_raw() {
    local key=$1 value=$2 name
    case "$key" in
    Variante) name=Variante ;;
    'Aufl%F6sung' | 'Aufl%f6sung') name=Aufloesung ;;
    Darstellung) name=Darstellung ;;
    Shader) name=Shader ;;
    Soundausgabe) name=Soundausgabe ;;
    SoundausgabeZenit) name=SoundausgabeZenit ;;
    Architektur) name=Architektur ;;
    *) return 0 ;;
    esac
    printf -v "raw_$name" '%s' "$value"
    printf -v "has_$name" '%s' yes
}

trim() {
    local text=$1
    text=${text#"${text%%[![:space:]]*}"}
    text=${text%"${text##*[![:space:]]}"}
    printf -v "$2" '%s' "$text"
}

# QSettings INI: keys of the [General] section (or before any section), values plain or in
# double quotes. Anything that does not then read as one of the known values is rejected later.
load_ini_settings() {
    local config_base ini line section=General key value
    config_base=${XDG_CONFIG_HOME:-}
    case "$config_base" in
    /*) ;;
    *) config_base="$HOME/.config" ;;
    esac
    ini="$config_base/DerLastor/DerLastor.ini"
    [ -f "$ini" ] || return 0
    if [ "$(wc -c <"$ini")" -gt "$settings_limit" ]; then
        log "Einstellungsdatei zu groß, Standardwerte werden verwendet"
        return 0
    fi
    while IFS= read -r line || [ -n "$line" ]; do
        # Not ${line%$'\r'}: bash takes quadratic time for that on a long line.
        case "$line" in
        *$'\r') line=${line:0:${#line}-1} ;;
        esac
        case "$line" in
        '['*']')
            section=${line#[}
            section=${section%]}
            continue
            ;;
        *=*) ;;
        *) continue ;;
        esac
        [ "$section" = General ] || continue
        key=${line%%=*}
        value=${line#*=}
        # Trimming is quadratic in bash; an overlong value is rejected whatever it holds.
        [ "${#key}" -le "$key_limit" ] || continue
        trim "$key" key
        [ "${#value}" -le "$value_limit" ] && trim "$value" value
        case "$value" in
        '"'*'"') [ "${#value}" -ge 2 ] && value=${value:1:${#value}-2} ;;
        esac
        remember_raw "$key" "$value"
    done <"$ini"
}

load_defaults_settings() {
    local key name value
    for name in Variante Aufloesung Darstellung Shader Soundausgabe SoundausgabeZenit \
        Architektur; do
        key=$name
        [ "$name" = Aufloesung ] && key="Auflösung"
        if value=$(defaults read "$bundle_id" "$key" 2>/dev/null); then
            printf -v "raw_$name" '%s' "$value"
            printf -v "has_$name" '%s' yes
        fi
    done
}

load_settings() {
    [ "$settings_loaded" = yes ] && return 0
    settings_loaded=yes
    if [ "$os" = mac ]; then
        load_defaults_settings
    else
        load_ini_settings
    fi
}

# setting NAME KEY DEFAULT ALLOWED...: sets $NAME to the stored value when it is one of ALLOWED,
# otherwise to DEFAULT, and logs why. The stored text is never logged itself.
setting() {
    local name=$1 key=$2 default=$3 has_var="has_$1" raw_var="raw_$1" has raw allowed
    shift 3
    load_settings
    has=${!has_var:-no}
    raw=${!raw_var:-}
    if [ "$has" = yes ]; then
        for allowed in "$@"; do
            if [ "$raw" = "$allowed" ]; then
                printf -v "$name" '%s' "$raw"
                return 0
            fi
        done
        log "Ungültiger Wert für $key (${#raw} Zeichen), Standard $default wird verwendet"
    else
        log "$key ist nicht gesetzt, Standard $default wird verwendet"
    fi
    printf -v "$name" '%s' "$default"
}

read_all_settings() {
    setting Variante Variante 0 0 1 2
    setting Aufloesung "Auflösung" 1 0 1 2 3
    setting Darstellung Darstellung 0 0 1
    setting Shader Shader 0 0 1
    setting Soundausgabe Soundausgabe 0 0 1 2 3
    setting SoundausgabeZenit SoundausgabeZenit 0 0 1 2 3

    case "$Variante" in
    2)
        edition=zenit
        sound=$SoundausgabeZenit
        ;;
    *)
        edition=classic
        sound=$Soundausgabe
        ;;
    esac
    game_dir="$data_dir/$edition"

    case "$Aufloesung" in
    0) window_size=640x480 ;;
    2) window_size=1280x960 ;;
    3) window_size=1600x1200 ;;
    *) window_size=960x720 ;;
    esac
    case "$Darstellung" in
    1) fullscreen=true ;;
    *) fullscreen=false ;;
    esac
    case "$Shader" in
    1) glshader=sharp ;;
    *) glshader=none ;;
    esac
}

# --- Generated files --------------------------------------------------------------------------

autoexec_section() {
    printf '[autoexec]\n@echo off\nmount c "%s"\nc:\nSOUNDCFG.EXE\nLASTOR.EXE\nexit\n' "$game_dir"
}

# Sound devices per choice: 0 none, 1 Sound Blaster with its FM at 220, 2 a bare FM chip at 388,
# 3 an MPU-401 at 330.
sound_sections() {
    local flavour=$1
    case "$sound" in
    1) printf '[sblaster]\nsbtype=sb16\nsbbase=220\nirq=7\ndma=1\nhdma=5\noplmode=auto\n' ;;
    2) printf '[sblaster]\nsbtype=none\noplmode=opl2\n' ;;
    *) printf '[sblaster]\nsbtype=none\noplmode=none\n' ;;
    esac
    case "$sound" in
    3)
        if [ "$flavour" = x ]; then
            printf '[midi]\nmpu401=intelligent\nmpubase=330\nmididevice=mt32\nmt32.romdir=%s/\n' \
                "$mt32_dir"
        else
            printf '[midi]\nmpu401=intelligent\nmididevice=default\n'
        fi
        ;;
    *) printf '[midi]\nmpu401=none\n' ;;
    esac
}

# DOSBox-X: windowresolution and glshader only take effect with OpenGL output.
dosbox_x_conf() {
    printf '[sdl]\nfullscreen=%s\nfullresolution=desktop\nwindowresolution=%s\noutput=opengl\n' \
        "$fullscreen" "$window_size"
    printf '[dosbox]\nquit warning=false\nworking directory option=noprompt\nstartbanner=false\n'
    printf '[render]\nglshader=%s\n' "$glshader"
    sound_sections x
    autoexec_section
}

# Classic DOSBox complains about every key it does not know, so this flavour keeps to its own.
dosbox_conf() {
    printf '[sdl]\nfullscreen=%s\nfullresolution=desktop\nwindowresolution=%s\noutput=opengl\n' \
        "$fullscreen" "$window_size"
    sound_sections classic
    autoexec_section
}

write_generated_files() {
    read_all_settings
    make_dir "$game_dir" || {
        log "Konnte $game_dir nicht anlegen"
        return 1
    }
    write_file "$game_dir/config.dat" "$Variante$sound"$'\r\n'
    write_file "$conf_file" "$(dosbox_x_conf)"$'\n'
    write_file "$classic_conf_file" "$(dosbox_conf)"$'\n'
}

# --- Game files -------------------------------------------------------------------------------

# DOS sees lastor.cfg and LASTOR.CFG as one file, so a user's file in any case counts.
exists_in_any_case() {
    local dir=$1 name=$2 entry found=1
    if [ -e "$dir/$name" ] || [ -L "$dir/$name" ]; then
        return 0
    fi
    shopt -s nocasematch
    for entry in "$dir"/* "$dir"/.*; do
        if [[ "${entry##*/}" == "$name" ]]; then
            found=0
            break
        fi
    done
    shopt -u nocasematch
    return "$found"
}

# Copies what is missing and never replaces a file the user has (save games, LASTOR.CFG);
# SOUNDCFG.EXE is ours and follows the app's copy.
install_edition() {
    local edition=$1 source target file relative
    source="$res_dir/game/$edition"
    target="$data_dir/$edition"
    make_dir "$target" || {
        log "Konnte $target nicht anlegen"
        return 1
    }
    if [ -d "$source" ]; then
        while IFS= read -r -d '' file; do
            relative=${file#"$source"/}
            if exists_in_any_case "$(dirname -- "$target/$relative")" "${relative##*/}"; then
                continue
            fi
            mkdir -p -- "$(dirname -- "$target/$relative")" &&
                copy_file "$file" "$target/$relative" &&
                log "$edition/$relative angelegt"
        done < <(find "$source" -type f -print0)
    else
        log "Spieldateien fehlen in den Ressourcen: $source"
    fi
    if [ -f "$res_dir/game/SOUNDCFG.EXE" ] &&
        ! cmp -s -- "$res_dir/game/SOUNDCFG.EXE" "$target/SOUNDCFG.EXE"; then
        copy_file "$res_dir/game/SOUNDCFG.EXE" "$target/SOUNDCFG.EXE" &&
            log "$edition/SOUNDCFG.EXE aktualisiert"
    fi
}

install_game_files() {
    make_dir "$mt32_dir" || log "Konnte $mt32_dir nicht anlegen"
    install_edition classic
    install_edition zenit
}

# --- The emulator -----------------------------------------------------------------------------

# Ours is the process whose listing names one of our configuration files.
is_our_emulator() {
    local pid=$1 args
    if [ -d /proc/self ]; then
        args=$({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null) || return 1
    else
        args=$(ps -ww -p "$pid" -o args= 2>/dev/null) || return 1
    fi
    case "$args" in
    *"dosbox-x --conf $data_dir/"*) return 0 ;;
    esac
    return 1
}

recorded_pid() {
    local pid
    [ -f "$pid_file" ] || return 1
    IFS= read -r pid <"$pid_file" || [ -n "${pid:-}" ] || return 1
    case "$pid" in
    '' | *[!0-9]* | 0*) return 1 ;;
    esac
    [ "${#pid}" -le 10 ] || return 1
    printf '%s' "$pid"
}

running_pid() {
    local pid
    pid=$(recorded_pid) || return 1
    is_our_emulator "$pid" || return 1
    printf '%s' "$pid"
}

# Sets emulator_cmd (the whole command) and emulator_title
# (the name it runs under, which the launcher's process probe must find in its line).
find_emulator() {
    local bundled
    if command -v dosbox-x >/dev/null 2>&1; then
        emulator_title=dosbox-x
        emulator_cmd=("$(command -v dosbox-x)" --conf "$conf_file")
        return 0
    fi
    if [ "$os" = linux ] && command -v flatpak >/dev/null 2>&1 &&
        flatpak info "$flatpak_id" >/dev/null 2>&1; then
        emulator_title="dosbox-x --conf $conf_file"
        emulator_cmd=(flatpak run "--filesystem=$data_dir" "$flatpak_id" --conf "$conf_file")
        return 0
    fi
    if [ "$os" = mac ]; then
        case "$(uname -m)" in
        arm*) setting Architektur Architektur arm arm x86 ;;
        *) setting Architektur Architektur x86 arm x86 ;;
        esac
        bundled="$res_dir/dosbox-x/$Architektur/dosbox-x.app/Contents/MacOS/dosbox-x"
        if [ -x "$bundled" ]; then
                emulator_title=dosbox-x
            emulator_cmd=("$bundled" --conf "$conf_file")
            return 0
        fi
    fi
    # Classic DOSBox takes only `-conf`, so its line is headed with the name it stands in for.
    if [ "$os" = linux ] && command -v dosbox >/dev/null 2>&1; then
        emulator_title="dosbox-x --conf $classic_conf_file"
        emulator_cmd=("$(command -v dosbox)" -conf "$classic_conf_file")
        return 0
    fi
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

is_alive() {
    local state
    state=$(ps -p "$1" -o stat= 2>/dev/null) || return 1
    case "$state" in
    *Z*) return 1 ;;
    esac
    return 0
}

# Runs the emulator in a session of its own, cut off from the launcher's terminal and pipes.
start_emulator() {
    local pid steps=0 detach=()
    # macOS has no setsid; there the emulator stays in the launcher's process group. (The
    # guarded expansion below is for bash 3.2, which calls an empty array unbound.)
    command -v setsid >/dev/null 2>&1 && detach=(setsid)
    ${detach[@]+"${detach[@]}"} /bin/bash -c "$clean_exec" "$emulator_title" \
        "${emulator_cmd[@]}" </dev/null >>"$log_file" 2>&1 9>&- &
    pid=$!
    write_file "$pid_file" "$pid"$'\n'
    # The launcher counts the session as over at the first probe that misses the emulator.
    while ! is_our_emulator "$pid"; do
        if ! is_alive "$pid" || [ "$steps" -ge "$start_wait_steps" ]; then
            log "Emulator $pid ist sofort beendet oder nicht erschienen"
            return 1
        fi
        sleep 0.02
        steps=$((steps + 1))
    done
    log "Emulator $pid gestartet: ${emulator_cmd[*]}"
}

# wait_gone PID TENTHS [SIGNAL]: waits for the emulator to go, repeating SIGNAL twice a second;
# an emulator that is still starting up can lose the first one.
wait_gone() {
    local pid=$1 limit=$2 signal=${3:-} tenths=0
    while is_our_emulator "$pid"; do
        [ "$tenths" -ge "$limit" ] && return 1
        sleep 0.1
        tenths=$((tenths + 1))
        if [ -n "$signal" ] && [ $((tenths % 5)) -eq 0 ]; then
            signal_emulator "$signal" "$pid"
        fi
    done
}

# The emulator leads its own process group when it was started in a session of its own; the
# group takes along whatever it started.
signal_emulator() {
    local signal=$1 pid=$2 group
    group=$(ps -p "$pid" -o pgid= 2>/dev/null | tr -d ' ')
    if [ "$group" = "$pid" ]; then
        kill "-$signal" -- "-$pid" 2>/dev/null
    else
        kill "-$signal" "$pid" 2>/dev/null
    fi
}

stop_emulator() {
    local pid
    if ! pid=$(running_pid); then
        [ -f "$pid_file" ] && rm -f -- "$pid_file"
        return 0
    fi
    log "Emulator $pid wird beendet"
    signal_emulator TERM "$pid"
    if ! wait_gone "$pid" "$stop_wait_tenths" TERM; then
        log "Emulator $pid reagiert nicht, wird hart beendet"
        signal_emulator KILL "$pid"
        wait_gone "$pid" 20 || log "Emulator $pid läuft noch"
    fi
    rm -f -- "$pid_file"
}

# Serialises the words that start and stop the emulator, so that a "stoppen" that arrives while
# "starten" is still at work stops what that run starts.
take_lock() {
    command -v flock >/dev/null 2>&1 || return 0
    exec 9>"$lock_file" || return 0
    flock -w 20 9 || log "Sperre nicht erhalten, fahre ohne fort"
}

# --- Words ------------------------------------------------------------------------------------

case "$word" in
initial)
    take_lock
    install_game_files
    write_generated_files
    ;;
starten)
    take_lock
    if pid=$(running_pid); then
        log "Emulator $pid läuft bereits"
        exit 0
    fi
    write_generated_files || exit 1
    # "initial" has copied the game at the launcher's start; this is for a folder removed since.
    if ! exists_in_any_case "$game_dir" LASTOR.EXE; then
        install_game_files
    fi
    if ! find_emulator; then
        log "Kein Emulator gefunden"
        tell_user "DOSBox-X wurde nicht gefunden." \
            "Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen."
        exit 1
    fi
    start_emulator || exit 1
    ;;
stoppen)
    take_lock
    stop_emulator
    ;;
_aufloesung | _darstellung | _shader | _soundausgabe | _soundausgabe_zenit)
    write_generated_files
    ;;
*)
    # Every log line is headed by the word, so an unknown one must not stand there itself.
    length=${#word}
    word=unbekannt
    log "Unbekanntes Kommando ($length Zeichen)"
    echo "Der Lastor: unbekanntes Kommando" >&2
    exit 2
    ;;
esac
exit 0
