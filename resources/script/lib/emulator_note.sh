# shellcheck shell=bash
# The kind of emulator found, noted in the data folder for the window, which names it.
# Needs: paths.sh (os, res_dir, emulator_note), files.sh (open_plain, write_file),
# emulator.sh (find_emulator). Defines: emulator_note_current, note_emulator.

# Whether the kind noted is still the one find_emulator finds, told with builtins alone where
# that can be told: a Flatpak is looked for again each time.
emulator_note_current() {
    local noted='' bundled=no
    # A word: whatever else stands there is not read through.
    if open_plain "$emulator_note"; then
        IFS= read -r -n 16 noted <&6
        exec 6<&-
    fi
    [ -d "$res_dir/dosbox-x" ] && bundled=yes
    case "$os/$noted" in
    */dosbox-x) command -v dosbox-x >/dev/null 2>&1 || [ "$os/$bundled" = mac/yes ] ;;
    linux/dosbox)
        ! command -v dosbox-x >/dev/null 2>&1 && ! command -v flatpak >/dev/null 2>&1 &&
            command -v dosbox >/dev/null 2>&1
        ;;
    linux/none)
        ! command -v dosbox-x >/dev/null 2>&1 && ! command -v flatpak >/dev/null 2>&1 &&
            ! command -v dosbox >/dev/null 2>&1
        ;;
    mac/none) ! command -v dosbox-x >/dev/null 2>&1 && [ "$bundled" = no ] ;;
    *) return 1 ;;
    esac
}

# Leaves the kind found for the window, which names it; written only when it changed.
note_emulator() {
    local noted=''
    find_emulator
    if open_plain "$emulator_note"; then
        IFS= read -r -n 16 noted <&6
        exec 6<&-
    fi
    [ "$noted" = "$emulator_kind" ] || write_file "$emulator_note" "$emulator_kind"$'\n'
}
