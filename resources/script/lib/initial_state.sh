# shellcheck shell=bash
# What the last full "initial" made sure of, kept in initial.state, so that a launcher start
# with nothing changed since costs no program at all.
# Needs: paths.sh (data_dir, res_dir, script_dir, settings_file, mt32_dir), files.sh
# (open_plain, write_file, read_app_version), messages.sh (log), gamefiles.sh
# (is_shipped_soundcfg, and the files it made sure of in game_files_seen and
# game_files_complete).
# Defines: initial_is_current, remember_initial.

# The full run leaves the app's place and version, then the game files gamefiles.sh made sure
# of and the generated ones. The state holds while every file is still there, nothing of ours
# has changed since, and neither the app's game files, this script nor the settings are newer
# than it.

state_file="$data_dir/initial.state"
state_format="Der Lastor initial 1"
# Lines and characters a line of it may have: a file of any size there is read only so far.
state_limit=2048
state_line_limit=4096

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
        3) [ "$line" = "$app_version" ] || return 1 ;;
        *)
            [ "$number" -le "$state_limit" ] || return 1
            kind=${line%% *}
            name=${line#* }
            # Only names inside the data folder, and those only looked at.
            case "$name" in
            classic/?* | zenit/?* | dosbox-x.conf | dosbox.conf) ;;
            *) return 1 ;;
            esac
            case "/$name/" in
            */../* | */./* | *//*) return 1 ;;
            esac
            path="$data_dir/$name"
            # Ours are never links: one there may point at anything.
            case "$kind" in
            p) [ -e "$path" ] || [ -L "$path" ] || return 1 ;;
            o) [ -f "$path" ] && [ ! -L "$path" ] && ! [ "$path" -nt "$state_file" ] || return 1 ;;
            *) return 1 ;;
            esac
            case "$kind/$name" in
            o/*/SOUNDCFG.EXE) state_soundcfgs+=("$path") ;;
            esac
            ;;
        esac
    done <&6
    [ "$number" -gt 3 ]
}

initial_is_current() {
    local path held=yes
    read_app_version || return 1
    for path in "$mt32_dir" "$data_dir/classic" "$data_dir/zenit"; do
        [ -d "$path" ] || return 1
    done
    for path in "$res_dir/game/SOUNDCFG.EXE" "$res_dir/game" "$res_dir/game/classic" \
        "$res_dir/game/zenit" "$script_dir/script.command" "$script_dir"/lib/*.sh \
        "$settings_file"; do
        # File times come in steps of a few milliseconds (seconds in bash 3.2): what has the
        # state's own time may have changed just after it was written.
        [ "$path" -ot "$state_file" ] || return 1
    done
    open_plain "$state_file" || return 1
    state_lines_hold || held=no
    exec 6<&-
    [ "$held" = yes ] || return 1
    # A file's time is kept when it is put back or copied with it: its content is what counts.
    for path in ${state_soundcfgs[@]+"${state_soundcfgs[@]}"}; do
        is_shipped_soundcfg "$path" || return 1
    done
}

# Written last, and anew even when its text is the same, so that its time is that of the run.
remember_initial() {
    rm -f -- "$state_file" 2>/dev/null
    if [ -e "$state_file" ] || [ -L "$state_file" ]; then
        log "Konnte $state_file nicht ersetzen"
        return 1
    fi
    [ "$game_files_complete" = yes ] && read_app_version || return 0
    write_file "$state_file" "$state_format"$'\n'"$res_dir"$'\n'"$app_version"$'\n'"$game_files_seen"
}
