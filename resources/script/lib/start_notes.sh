# shellcheck shell=bash
# What a start would tell the player, left for the window in start_notes_file: a box that came
# after the start would open behind the game's window, so the window shows these before its
# "starten" and hands each one's third field back (DERLASTOR_FALLBACK_GEMELDET or
# DERLASTOR_MT32_GEMELDET); the start then tells only what it finds otherwise.
# One line a note, for a start that plays by the sound setting named first:
#     KEY TAB fallback|mt32 TAB what the start compares TAB the note TAB what to do (or nothing)
# in the player's language. Written by every word the window runs but "stoppen", since the
# edition changes without a word: a line for each sound setting.
# Needs: paths.sh (emulator_note, mt32_state_file, start_notes_file), files.sh (read_line,
# write_file), messages.sh (load_message_table, message, player_language), settings.sh (read_all_settings, glshader).
# Defines: fallback_lacking_for, note_start_notes.

# fallback_lacking_for SOUND: succeeds when classic DOSBox lacks what the choices need (the
# shader, or the MT-32 for SOUND 3: its MPU-401 plays on the system's MIDI device), with the
# message key of what it lacks in fallback_lacking.
fallback_lacking_for() {
    fallback_lacking=''
    [ "$glshader" = none ] || fallback_lacking=lacks_shader
    if [ "$1" = 3 ]; then
        fallback_lacking=${fallback_lacking:+lacks_both}
        fallback_lacking=${fallback_lacking:-lacks_mt32}
    fi
    [ -n "$fallback_lacking" ]
}

# From the emulator found (this run's, else the one noted) and the ROMs the last check
# recognised (mt32.state). Only DOSBox-X plays the MT-32 from the ROMs; an emulator not known
# counts as DOSBox-X, which the window's subtitle names then too.
note_start_notes() {
    local kind=${emulator_kind:-} state reason='' key played notes='' language=$player_language
    read_all_settings
    [ -n "$kind" ] || read_line "$emulator_note" 16 kind
    read_line "$mt32_state_file" 1024 state
    case "$state" in
    unvollständig$'\t'?* | fehlen$'\t'?*) reason=${state#*$'\t'} ;;
    esac
    [ "$kind" = none ] || load_message_table
    for key in Soundausgabe SoundausgabeZenit; do
        played=${!key}
        case "$kind" in
        dosbox)
            fallback_lacking_for "$played" || continue
            notes="$notes$key"$'\tfallback\t'"$fallback_lacking"$'\t'
            notes="$notes$(message "$language" classic_lacks "$(message "$language" "$fallback_lacking")")"$'\t\n'
            ;;
        none) ;;
        *)
            if [ "$played" != 3 ] || [ -z "$reason" ]; then
                continue
            fi
            notes="$notes$key"$'\tmt32\t'"$reason"$'\t'"$(message "$language" mt32_silent "$reason")"
            notes="$notes"$'\t'"$(message "$language" mt32_silent_todo)"$'\n'
            ;;
        esac
    done
    write_file "$start_notes_file" "$notes"
}
