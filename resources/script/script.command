#!/bin/bash
# Der Lastor control script, run by the launcher as `/bin/bash script.command WORD`.
# The launcher runs the words off its window's thread, one at a time in the order they were
# asked for, and reads neither their output nor their exit status; the user's choices come
# from the launcher's settings store, never from the command line.
# Kept to bash 3.2 so that it runs unchanged on macOS.
set -u
# What the script creates is the user's alone, whatever the umask it was given: folders 0700,
# files 0600. (The emulator gets the usual 022 back.)
umask 077
# A closed pipe on standard output or error (a launcher started as `derlastor 2>&1 | head`) must
# not end the script at its first message. Caught rather than ignored: the programs it starts
# get the default back.
trap ':' PIPE

word=${1:-}

# The folder this file is in, without resolving it in a subshell: every program or subshell
# started here adds to the launcher's start-up, which waits for "initial".
script_dir=${BASH_SOURCE[0]}
case "$script_dir" in
*/*) script_dir=${script_dir%/*} ;;
*) script_dir=. ;;
esac
start_dir=$PWD
cd -P -- "${script_dir:-/}" || exit 1
script_dir=$PWD
cd -- "$start_dir" 2>/dev/null || cd /
res_dir=${script_dir%/*}

# The pieces beside this file, one by concern. Each only defines, apart from settling names
# from the paths, and says at its top what it needs. The first four are what every word,
# every failure and a TERM need, in this order; then each word loads what it uses (load, in
# any order, since the others need only those four when they are loaded).
# shellcheck source=lib/messages.sh
. "$script_dir/lib/messages.sh" || exit 1
if [ -z "${HOME:-}" ]; then
    say "HOME ist nicht gesetzt."
    exit 1
fi
# shellcheck source=lib/paths.sh
. "$script_dir/lib/paths.sh" || exit 1
case "$data_dir" in
/*) ;;
*)
    say "Datenordner ist kein absoluter Pfad."
    exit 1
    ;;
esac
# shellcheck source=lib/lock.sh
. "$script_dir/lib/lock.sh" || exit 1
if [ ! -d "$data_dir" ] && ! mkdir -p -- "$data_dir" 2>/dev/null; then
    tell_user data_dir "$data_dir"
    exit 1
fi
# A data folder that is not the user's alone is not used: nothing is logged there (a line could
# go through a link swapped in), nothing written, nothing started. Told once, by the words the
# player waits on (the launcher's start, Start); the others say it on standard error.
refuse_data_dir() {
    log_state=none
    [ -n "$lock_waiter" ] && kill "$lock_waiter" 2>/dev/null
    case "$word" in
    initial | starten)
        tell_player "$(message de "$data_dir_unsafe" "$data_dir")" \
            "$(message en "$data_dir_unsafe" "$data_dir")"
        ;;
    *) say "$(message "$player_language" "$data_dir_unsafe" "$data_dir")" ;;
    esac
    exit 1
}
# "starten" first clears an earlier stop request, before a "stoppen" begun at the same instant
# can have come and gone, and asks for the lock and the data folder's mode before the rest,
# which their programs look up beside.
if [ "$word" = starten ]; then
    withdraw_stop
    lock_begin
    data_dir_look
fi
case "$word" in
mt32_pruefen | _aufloesung | _darstellung | _shader | _soundausgabe | _soundausgabe_zenit)
    data_dir_safe || refuse_data_dir
    ;;
esac
# shellcheck source=lib/files.sh
. "$script_dir/lib/files.sh" || exit 1

# load NAME...: sources lib/NAME.sh, once a run.
loaded=' '
load() {
    local lib
    for lib in "$@"; do
        case "$loaded" in *" $lib "*) continue ;; esac
        loaded="$loaded$lib "
        case "$lib" in
        settings)
            # shellcheck source=lib/settings.sh
            . "$script_dir/lib/settings.sh"
            ;;
        config)
            # shellcheck source=lib/config.sh
            . "$script_dir/lib/config.sh"
            ;;
        screen)
            # shellcheck source=lib/screen.sh
            . "$script_dir/lib/screen.sh"
            ;;
        gamefiles)
            # shellcheck source=lib/gamefiles.sh
            . "$script_dir/lib/gamefiles.sh"
            ;;
        initial_state)
            # shellcheck source=lib/initial_state.sh
            . "$script_dir/lib/initial_state.sh"
            ;;
        emulator)
            # shellcheck source=lib/emulator.sh
            . "$script_dir/lib/emulator.sh"
            ;;
        emulator_end)
            # shellcheck source=lib/emulator_end.sh
            . "$script_dir/lib/emulator_end.sh"
            ;;
        emulator_note)
            # shellcheck source=lib/emulator_note.sh
            . "$script_dir/lib/emulator_note.sh"
            ;;
        mt32)
            # shellcheck source=lib/mt32.sh
            . "$script_dir/lib/mt32.sh"
            ;;
        start_notes)
            # shellcheck source=lib/start_notes.sh
            . "$script_dir/lib/start_notes.sh"
            ;;
        esac || exit 1
    done
}

# --- Words ------------------------------------------------------------------------------------

case "$word" in
initial)
    # The common start: the game files are as the last "initial" left them for this app, and
    # the emulator found for the window is the same; then only the generated files are made
    # to say what the settings say, which writes nothing when they do.
    load emulator emulator_note gamefiles initial_state settings config start_notes
    if [ -O "$data_dir" ] && emulator_note_current && initial_is_current; then
        settings_logged=no
        write_generated_files || tell_user_failure settings_not_written
        note_start_notes
        exit 0
    fi
    data_dir_safe || refuse_data_dir
    take_lock
    install_game_files
    if ! write_generated_files; then
        game_files_complete=no
        tell_user_failure settings_not_written
    fi
    note_emulator
    note_start_notes
    remember_initial
    ;;
starten)
    # Asked for above; what the start needs is loaded while the lock is being taken.
    load emulator settings config start_notes
    lock_end
    data_dir_safe || refuse_data_dir
    # How an earlier game ended is told once that game is over; this start tells its own.
    rm -f -- "$end_file"
    if stop_requested; then
        log "Start abgebrochen: ein Stopp kam zuvor"
        exit 0
    fi
    if running_pid; then
        log "Emulator $recorded läuft bereits"
        exit 0
    fi
    # Written from the settings as they are now, whatever was written before: the window
    # changes the edition without a word, and a file's time tells nothing when the clock ran
    # ahead.
    read_all_settings
    # Looked at only when it matters, so that the configuration names the pair found.
    if [ "$sound" = 3 ]; then
        load mt32
        prepare_mt32
    fi
    if ! write_generated_files; then
        tell_user_failure not_started
        exit 1
    fi
    # "initial" has copied the game at the launcher's start; this is for a folder removed since.
    if [ ! -e "$game_dir/LASTOR.EXE" ] && [ ! -L "$game_dir/LASTOR.EXE" ] &&
        load gamefiles && ! exists_in_any_case "$game_dir" LASTOR.EXE; then
        write_failure='' write_failure_en=''
        install_game_files
        if ! exists_in_any_case "$game_dir" LASTOR.EXE; then
            log "Das Spiel fehlt in $game_dir und ließ sich nicht kopieren"
            tell_player "$(message de game_not_copied "$game_dir" "${write_failure:+ $write_failure}" "$log_file")" \
                "$(message en game_not_copied "$game_dir" "${write_failure_en:+ $write_failure_en}" "$log_file")"
            exit 1
        fi
    fi
    find_emulator
    case "$emulator_kind" in
    none)
        log "Kein Emulator gefunden"
        tell_user no_emulator
        exit 1
        ;;
    dosbox)
        if fallback_lacks; then
            tell_player "$(message de classic_lacks "$(message de "$fallback_lacking")")" \
                "$(message en classic_lacks "$(message en "$fallback_lacking")")"
        fi
        ;;
    esac
    if stop_requested; then
        log "Start abgebrochen: ein Stopp kam zuvor"
        exit 0
    fi
    if [ "$sound" = 3 ] && mt32_warning_due "$emulator_kind"; then
        tell_player "$mt32_warning" "$mt32_warning_en"
    fi
    if ! start_emulator; then
        case "$start_failure" in
        ended_at_once) tell_user ended_at_once "$log_file" ;;
        no_xwayland) tell_user no_xwayland "$log_file" ;;
        pid_not_kept) tell_user_failure pid_not_kept ;;
        *) tell_user_failure not_started ;;
        esac
        exit 1
    fi
    # Once the game is up, for the next start.
    note_start_notes
    ;;
mt32_pruefen)
    load mt32 settings start_notes
    check_mt32 || exit 1
    note_start_notes
    ;;
stoppen)
    load emulator emulator_end
    request_stop
    take_lock "$stop_lock_wait_seconds"
    # With no game to stop this run would be over in milliseconds, before a "starten" begun at
    # the same instant has got as far as clearing the earlier request: it stays at work a moment
    # longer for that one, unless the launcher is quitting (no start follows).
    stop_emulator || [ "${DERLASTOR_MESSAGES:-}" = log ] || pause 0.2
    ;;
_aufloesung | _darstellung | _shader | _soundausgabe | _soundausgabe_zenit)
    load settings config start_notes
    note_start_notes
    if ! write_generated_files; then
        tell_user_failure setting_not_written
        exit 1
    fi
    ;;
*)
    # Every log line is headed by the word, so an unknown one must not stand there itself.
    length=${#word}
    word=unbekannt
    log "Unbekanntes Kommando ($length Zeichen)"
    say "unbekanntes Kommando"
    exit 2
    ;;
esac
exit 0
