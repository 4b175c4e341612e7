# shellcheck shell=bash
# What the last full "initial" made sure of, kept in initial.state, so that a launcher start
# with nothing changed since costs no program at all.
# Needs: paths.sh (data_dir, res_dir, mt32_dir), files.sh (open_plain, write_file), messages.sh
# (log), gamefiles.sh (is_shipped_soundcfg, and the files it made sure of in game_files_seen
# and game_files_complete). Defines: initial_is_current, remember_initial.

# The full run leaves the app's place and its identity (the file `identity` the build puts
# beside the resources: a digest of the shipped game files, this script and the version, so
# that an update that keeps the version and the files' times is another app all the same),
# then the game files gamefiles.sh made sure of. The state holds while the identity is the
# same and every file is still there, SOUNDCFG.EXE holding the app's bytes. No time is compared:
# a clock that ran ahead or behind cannot make a stale state hold. The generated files are not
# its business: every start writes them.

state_file="$data_dir/initial.state"
state_format="Der Lastor initial 2"
# Lines and characters a line of it may have: a file of any size there is read only so far.
state_limit=2048
state_line_limit=4096

# The app's identity, in app_identity: 64 hexadecimal digits, or nothing (an app without one
# never has its state trusted).
app_identity=''
read_app_identity() {
    local line=''
    app_identity=''
    [ -f "$res_dir/identity" ] || return 1
    IFS= read -r -n 80 line <"$res_dir/identity" || [ -n "$line" ] || return 1
    case "$line" in
    *[!0-9a-f]*) return 1 ;;
    esac
    [ "${#line}" -eq 64 ] || return 1
    app_identity=$line
}

# The lines of the state on descriptor 6; the SOUNDCFG.EXE copies it names go to
# state_soundcfgs.
state_lines_hold() {
    local line number=0 kind name path
    state_soundcfgs=()
    while IFS= read -r -n "$state_line_limit" line; do
        number=$((number + 1))
        case "$number" in
        1) [ "$line" = "$state_format" ] || return 1 ;;
        2) [ "$line" = "$res_dir" ] || return 1 ;;
        3) [ "$line" = "$app_identity" ] || return 1 ;;
        *)
            [ "$number" -le "$state_limit" ] || return 1
            kind=${line%% *}
            name=${line#* }
            # Only names inside the game folders, and those only looked at.
            case "$name" in
            classic/?* | zenit/?*) ;;
            *) return 1 ;;
            esac
            case "/$name/" in
            */../* | */./* | *//*) return 1 ;;
            esac
            path="$data_dir/$name"
            case "$kind/$name" in
            p/*) [ -e "$path" ] || [ -L "$path" ] || return 1 ;;
            o/*/SOUNDCFG.EXE) state_soundcfgs+=("$path") ;;
            *) return 1 ;;
            esac
            ;;
        esac
    done <&6
    [ "$number" -gt 3 ]
}

initial_is_current() {
    local path held=yes
    read_app_identity || return 1
    for path in "$mt32_dir" "$data_dir/classic" "$data_dir/zenit"; do
        [ -d "$path" ] || return 1
    done
    open_plain "$state_file" || return 1
    state_lines_hold || held=no
    exec 6<&-
    [ "$held" = yes ] || return 1
    # Ours are never links, and only their bytes count.
    for path in ${state_soundcfgs[@]+"${state_soundcfgs[@]}"}; do
        is_shipped_soundcfg "$path" || return 1
    done
}

# Written last; what stood there before goes first, so that a run that cannot write it leaves
# none.
remember_initial() {
    rm -f -- "$state_file" 2>/dev/null
    if [ -e "$state_file" ] || [ -L "$state_file" ]; then
        log "Konnte $state_file nicht ersetzen"
        return 1
    fi
    [ "$game_files_complete" = yes ] && read_app_identity || return 0
    write_file "$state_file" "$state_format"$'\n'"$res_dir"$'\n'"$app_identity"$'\n'"$game_files_seen"
}
