# shellcheck shell=bash
# The game files in the data folder: copying what is missing, keeping SOUNDCFG.EXE the app's,
# and noting each file made sure of for initial_state.sh.
# Needs: script.command (res_dir), paths.sh (data_dir, mt32_dir), files.sh (make_dir,
# copy_file, open_plain), messages.sh (log). Defines: exists_in_any_case, seen_file, game_files_seen,
# game_files_complete, is_shipped_soundcfg, install_game_files.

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
