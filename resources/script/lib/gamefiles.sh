# shellcheck shell=bash
# Sourced by script.command: the game files in the data folder.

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
