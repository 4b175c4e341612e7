# shellcheck shell=bash
# The launcher's settings: read once, every value checked against the ones it may have.
# Needs: paths.sh (os, settings_file, bundle_id), files.sh (open_linked, open_plain,
# close_linked), messages.sh (log). Defines: setting, read_all_settings, and from it Variante,
# Aufloesung, Darstellung, Shader, Soundausgabe, SoundausgabeZenit, edition, sound, game_dir,
# window_size, fullscreen, glshader.

# The largest settings file read at all, and the longest key and value.
settings_limit=1048576
key_limit=64
value_limit=256
# Longest settings line read at all: a key, "=", a value, with room for blanks and quotes.
line_limit=$((key_limit + value_limit + 8))

settings_loaded=no
# Filled by `setting`, always with one of the values it allows.
Variante='' Aufloesung='' Darstellung='' Shader='' Soundausgabe='' SoundausgabeZenit=''
Architektur=''

# Keeps the raw text of each known key in raw_<name>; every other key is ignored.
remember_raw() {
    local name
    case "$1" in
    Variante) name=Variante ;;
    'Aufl%F6sung' | 'Aufl%f6sung') name=Aufloesung ;;
    Darstellung) name=Darstellung ;;
    Shader) name=Shader ;;
    Soundausgabe) name=Soundausgabe ;;
    SoundausgabeZenit) name=SoundausgabeZenit ;;
    Architektur) name=Architektur ;;
    *) return 0 ;;
    esac
    printf -v "raw_$name" '%s' "$2"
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
    local ini=$settings_file
    [ -e "$ini" ] || [ -L "$ini" ] || return 0
    if ! open_linked "$ini" "$((settings_limit + 1))"; then
        log "Einstellungsdatei ist keine lesbare gewöhnliche Datei, Standardwerte werden verwendet"
        return 0
    fi
    read_ini_lines
    close_linked
}

# split_lines TEXT: the lines of TEXT, blank ones left out, in the caller's array lines; no
# pattern in them is expanded.
split_lines() {
    local IFS=$'\n'
    set -f
    # shellcheck disable=SC2206 # split on line breaks alone, with globbing off
    lines=($1)
    set +f
}

# The settings file, open on descriptor 6, read whole.
read_ini_lines() {
    local line section=General key value probe head lines
    # The size without starting a program: one character past the limit, or a NUL byte (which
    # no settings file holds), ends the read early and successfully.
    if IFS= read -r -d '' -n "$((settings_limit + 1))" probe <&6; then
        log "Einstellungsdatei zu groß oder ungültig, Standardwerte werden verwendet"
        return 0
    fi
    split_lines "$probe"
    for line in ${lines[@]+"${lines[@]}"}; do
        # What the launcher writes, a short plain key=value, has nothing to trim or unquote.
        if [ "${#line}" -le "$line_limit" ]; then
            case "$line" in
            *[![:alnum:]%_=]*) ;;
            *=*)
                [ "$section" = General ] || continue
                key=${line%%=*}
                value=${line#*=}
                [ "${#key}" -le "$key_limit" ] || continue
                case "$value" in
                true) value=1 ;;
                false) value=0 ;;
                esac
                remember_raw "$key" "$value"
                continue
                ;;
            *) continue ;;
            esac
        fi
        # Bash takes quadratic time for pattern work on a long line, so an overlong one is only
        # measured and cut: its key, when known, counts as holding a rejected value.
        if [ "${#line}" -gt "$line_limit" ]; then
            [ "$section" = General ] || continue
            head=${line:0:$((key_limit + 1))}
            case "$head" in
            *=*) ;;
            *) continue ;;
            esac
            key=${head%%=*}
            value=${line:$((${#key} + 1))}
            trim "$key" key
            remember_raw "$key" "$value"
            continue
        fi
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
        # A Boolean stored under a choice: the launcher's store reads it the same way.
        case "$value" in
        true) value=1 ;;
        false) value=0 ;;
        esac
        remember_raw "$key" "$value"
    done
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
    local name=$1 key=$2 default=$3 has_var="has_$1" raw_var="raw_$1" raw
    shift 3
    load_settings
    raw=${!raw_var:-}
    if [ "${!has_var:-no}" = yes ]; then
        # The allowed values are words: a blank in the stored text would match across two.
        case "$raw" in
        '' | *[[:space:]]*) ;;
        *)
            case " $* " in
            *" $raw "*)
                printf -v "$name" '%s' "$raw"
                return 0
                ;;
            esac
            ;;
        esac
        log "Ungültiger Wert für $key (${#raw} Zeichen), Standard $default wird verwendet"
    else
        [ "$settings_logged" = yes ] && log "$key ist nicht gesetzt, Standard $default wird verwendet"
    fi
    printf -v "$name" '%s' "$default"
}

# Once a run: a rejected value is logged once, however many steps ask; a missing one not at all
# with settings_logged=no (an "initial" with nothing else to do: the window writes the
# missing choices only after it, and each start logs them).
settings_logged=yes
settings_read=no
read_all_settings() {
    [ "$settings_read" = yes ] && return 0
    settings_read=yes
    # The launcher's settings catalog (emulator_control/settings/settings_catalog.cpp) is the source of these
    # keys, defaults and values; a test fails when the two differ.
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
