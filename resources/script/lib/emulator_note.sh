# shellcheck shell=bash
# The kind of emulator found, noted in the data folder for the window, which names it.
# Needs: script.command (res_dir), paths.sh (os, emulator_note), files.sh (open_plain,
# write_file), emulator.sh (find_in_path, find_emulator). Defines: noted_emulator,
# emulator_note_current, note_emulator.

# The kind noted, in noted: the note holds one word and its line end, nothing else (NUL bytes,
# which read skips, aside), as the launcher reads it too; anything else counts as no note, and
# is replaced.
noted_emulator() {
    local rest=''
    noted=''
    open_plain "$emulator_note" || return 0
    if ! IFS= read -r -n 16 noted <&6 || IFS= read -r -n 1 rest <&6 || [ -n "$rest" ]; then
        noted=''
    fi
    exec 6<&-
}

# Whether the kind noted is still the one find_emulator finds, told with builtins alone where
# that can be told: a Flatpak is looked for again each time.
emulator_note_current() {
    local noted bundled=no
    noted_emulator
    [ -d "$res_dir/dosbox-x" ] && bundled=yes
    case "$os/$noted" in
    */dosbox-x) find_in_path dosbox-x || [ "$os/$bundled" = mac/yes ] ;;
    linux/dosbox)
        ! find_in_path dosbox-x && ! find_in_path flatpak && find_in_path dosbox
        ;;
    linux/none)
        ! find_in_path dosbox-x && ! find_in_path flatpak && ! find_in_path dosbox
        ;;
    mac/none) ! find_in_path dosbox-x && [ "$bundled" = no ] ;;
    *) return 1 ;;
    esac
}

# Leaves the kind found for the window, which names it; written only when it changed.
note_emulator() {
    local noted
    find_emulator
    noted_emulator
    [ "$noted" = "$emulator_kind" ] || write_file "$emulator_note" "$emulator_kind"$'\n'
}
