# shellcheck shell=bash
# Sourced by script.command: the game files in the data folder, and what "initial" found there.

# DOS sees lastor.cfg and LASTOR.CFG as one file, so a user's file in any case counts.
# Sets found_name to the name the file has there.
exists_in_any_case() {
    local dir=$1 name=$2 entry
    found_name=$name
    if [ -e "$dir/$name" ] || [ -L "$dir/$name" ]; then
        return 0
    fi
    shopt -s nocasematch
    for entry in "$dir"/* "$dir"/.*; do
        if [[ "${entry##*/}" == "$name" ]]; then
            shopt -u nocasematch
            found_name=${entry##*/}
            return 0
        fi
    done
    shopt -u nocasematch
    return 1
}

# One line per file of the data folder that the last run made sure of: "p NAME" must be there
# (the user's to change), "o NAME" is ours and must not have changed since.
game_files_seen=''
game_files_complete=yes

seen_file() { # KIND NAME
    case "$2" in
    *$'\n'*) game_files_complete=no ;;
    *) game_files_seen="$game_files_seen$1 $2"$'\n' ;;
    esac
}

# The app's SOUNDCFG.EXE as the texts between its NUL bytes (bash keeps no NUL in a variable):
# shipped_chunks holds one more than it has NULs, the last being what follows the last NUL.
# With mapfile (bash 4.4) all but the last two are also kept quoted, as one text. Byte counts
# need the C locale.
shipped_chunks=() shipped_quoted=''
read_shipped_soundcfg() {
    local file="$res_dir/game/SOUNDCFG.EXE" chunk more=yes texts=() LC_ALL=C
    [ "${#shipped_chunks[@]}" -eq 0 ] || return 0
    [ -f "$file" ] || return 1
    if [ "$has_mapfile" = yes ]; then
        # mapfile cannot tell whether its last text ended with a NUL: the second pass can.
        { exec 6<"$file"; } 2>/dev/null || return 1
        mapfile -d '' -u 6 texts
        exec 6<&-
        { exec 6<"$file"; } 2>/dev/null || return 1
        [ "${#texts[@]}" -le 1 ] || mapfile -d '' -n "$((${#texts[@]} - 1))" -u 6 shipped_chunks
    else
        { exec 6<"$file"; } 2>/dev/null || return 1
    fi
    while [ "$more" = yes ]; do
        IFS= read -r -d '' -u 6 chunk || more=no
        shipped_chunks+=("$chunk")
    done
    exec 6<&-
    if [ "${#shipped_chunks[@]}" -gt 3 ]; then
        printf -v shipped_quoted '%q ' "${shipped_chunks[@]:0:${#shipped_chunks[@]}-2}"
    fi
}
has_mapfile=no
[ "${BASH_VERSINFO[0]}${BASH_VERSINFO[1]}" -ge 44 ] && has_mapfile=yes

# Whether descriptor 6 holds exactly those bytes. Each read stops one byte past what it must
# find, so a file of any size is read no further than where it differs; mapfile takes all but
# the last two texts at once.
reads_as_shipped() {
    local nuls=$((${#shipped_chunks[@]} - 1)) from=0 i chunk texts quoted LC_ALL=C
    if [ "$nuls" -gt 2 ] && [ "$has_mapfile" = yes ]; then
        mapfile -d '' -n "$((nuls - 1))" -u 6 texts
        [ "${#texts[@]}" -eq "$((nuls - 1))" ] || return 1
        printf -v quoted '%q ' "${texts[@]}"
        [ "$quoted" = "$shipped_quoted" ] || return 1
        from=$((nuls - 1))
    fi
    for ((i = from; i < nuls; i++)); do
        IFS= read -r -d '' -n "$((${#shipped_chunks[i]} + 1))" -u 6 chunk || return 1
        [ "$chunk" = "${shipped_chunks[i]}" ] || return 1
    done
    ! IFS= read -r -d '' -n "$((${#shipped_chunks[nuls]} + 1))" -u 6 chunk &&
        [ "$chunk" = "${shipped_chunks[nuls]}" ]
}

# Whether FILE, a regular file and no link, holds exactly the app's SOUNDCFG.EXE, told with
# builtins alone: "initial" with nothing changed starts no program.
is_shipped_soundcfg() {
    local same=no
    read_shipped_soundcfg || return 1
    open_plain "$1" || return 1
    reads_as_shipped && same=yes
    exec 6<&-
    [ "$same" = yes ]
}

# Copies what is missing and never replaces a file the user has (save games, LASTOR.CFG);
# SOUNDCFG.EXE is ours and follows the app's copy.
install_edition() {
    local edition=$1 source target file relative folder
    source="$res_dir/game/$edition"
    target="$data_dir/$edition"
    make_dir "$target" || {
        log "Konnte $target nicht anlegen"
        game_files_complete=no
        return 1
    }
    if [ -d "$source" ]; then
        while IFS= read -r -d '' file; do
            relative=${file#"$source"/}
            folder=$target
            case "$relative" in
            */*) folder="$target/${relative%/*}" ;;
            esac
            if exists_in_any_case "$folder" "${relative##*/}"; then
                seen_file p "$edition/${relative%"${relative##*/}"}$found_name"
                continue
            fi
            if make_dir "$folder" && copy_file "$file" "$target/$relative"; then
                log "$edition/$relative angelegt"
                seen_file p "$edition/$relative"
            else
                game_files_complete=no
            fi
        done < <(find "$source" -type f -print0)
    else
        log "Spieldateien fehlen in den Ressourcen: $source"
        game_files_complete=no
    fi
    if [ -f "$res_dir/game/SOUNDCFG.EXE" ]; then
        if is_shipped_soundcfg "$target/SOUNDCFG.EXE"; then
            seen_file o "$edition/SOUNDCFG.EXE"
        elif copy_file "$res_dir/game/SOUNDCFG.EXE" "$target/SOUNDCFG.EXE"; then
            log "$edition/SOUNDCFG.EXE aktualisiert"
            seen_file o "$edition/SOUNDCFG.EXE"
        else
            game_files_complete=no
        fi
    fi
}

install_game_files() {
    make_dir "$mt32_dir" || {
        log "Konnte $mt32_dir nicht anlegen"
        game_files_complete=no
    }
    install_edition classic
    install_edition zenit
}

# --- What "initial" found ----------------------------------------------------------------------
# A launcher start with nothing changed since the last full "initial" should cost no program at
# all. That run leaves initial.state: the app's place and version, then the files above and the
# generated ones. The state holds while every file is still there, nothing of ours has changed
# since, and neither the app's game files, this script nor the settings are newer than it.

state_file="$data_dir/initial.state"
state_format="Der Lastor initial 1"
# Lines and characters a line of it may have: a file of any size there is read only so far.
state_limit=2048
state_line_limit=4096

# The app's version, from the file the build puts beside the resources; empty without one.
app_version=''
read_app_version() {
    app_version=''
    [ -f "$res_dir/version" ] || return 1
    IFS= read -r app_version <"$res_dir/version" || [ -n "$app_version" ] || return 1
    case "$app_version" in
    '' | *[!0-9A-Za-z.+-]*)
        app_version=''
        return 1
        ;;
    esac
    [ "${#app_version}" -le 64 ] || {
        app_version=''
        return 1
    }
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
