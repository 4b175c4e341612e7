# shellcheck shell=bash
# The kind of emulator found, noted in the data folder for the window, which names it.
# Needs: script.command (res_dir), paths.sh (os, emulator_note), files.sh (read_line,
# write_file), emulator.sh (find_in_path, find_emulator). Defines: emulator_note_current, note_emulator.

# Whether the kind noted is still the one find_emulator finds, told with builtins alone where
# that can be told: a Flatpak is looked for again each time.
emulator_note_current() {
    local noted bundled=no
    # A word: whatever else stands there is not read through.
    read_line "$emulator_note" 16 noted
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
    read_line "$emulator_note" 16 noted
    [ "$noted" = "$emulator_kind" ] || write_file "$emulator_note" "$emulator_kind"$'\n'
}
