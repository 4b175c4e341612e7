# shellcheck shell=bash
# Finding and starting the emulator, and telling whether ours still runs.
# Needs: script.command (res_dir), paths.sh (os, data_dir, conf_file, classic_conf_file,
# pid_file, end_file, log_file), files.sh (open_plain, begin_write, end_write), lock.sh (stop_requested, owned_emulator),
# messages.sh (log, message, close_descriptors); settings.sh for find_emulator on macOS
# (Architektur) and for fallback_lacks (sound), start_notes.sh for fallback_lacks
# (fallback_lacking_for); script.command's load, for
# emulator_end.sh once the emulator has been spawned. Defines: running_pid, emulator_runs,
# group_members, is_alive, find_in_path, find_emulator, fallback_lacks, own_emulator, note_end,
# start_emulator.

flatpak_id="com.dosbox_x.DOSBox-X"
# How many 20 ms steps a new emulator has to appear in the process listing.
start_wait_steps=250
# How long a freshly started emulator is watched: one that ends within it did not start the
# game (no display, a crash, nothing to run).
start_settle_tenths=10

# What the child started for the emulator does (with start_emulator's detach: setsid, where
# there is one): it keeps only its three descriptors and becomes the emulator, under the name
# the launcher looks for. Without a shell in between where it can: bash renames what it runs
# itself, and setsid runs a program it finds on the PATH under that name.
become_emulator() {
    eval "$close_descriptors"
    umask 022
    if [ -z "${detach[*]:-}" ]; then
        exec -a "$emulator_title" "${emulator_cmd[@]}"
    fi
    if [ "$emulator_by_name" = yes ]; then
        exec "${detach[@]}" "$emulator_title" "${emulator_cmd[@]:1}"
    fi
    # shellcheck disable=SC2016 # expanded by the inner shell
    exec "${detach[@]}" /bin/bash -c 'exec -a "$0" "$@"' "$emulator_title" "${emulator_cmd[@]}"
}

# The emulator's owner: a small bash that outlives "starten", starts the emulator as its child
# and waits for it, so that the window learns how the game ended. It notes "running PID" in
# end_file, then "ended PID STATUS", or "stopped PID STATUS" when a stop was asked for
# meanwhile; it tells "starten" the pid on its standard output, and keeps nothing of the run
# open but the log (its own descriptor: not the lock, not the launcher's pipes).
own_emulator() {
    local pid status end=ended
    eval "$close_descriptors"
    exec </dev/null 2>/dev/null
    log_state=closed
    open_log
    if [ "$log_state" = open ]; then
        become_emulator </dev/null >&8 2>&1 &
    else
        become_emulator </dev/null >/dev/null 2>&1 &
    fi
    pid=$!
    printf '%s\n' "$pid"
    exec >/dev/null
    note_end "running $pid"
    wait "$pid"
    status=$?
    stop_requested && end=stopped
    note_end "$end $pid $status"
    if [ "$end" = stopped ]; then
        log "Emulator $pid nach einem Stopp beendet (Status $status)"
    else
        log "Emulator $pid hat sich beendet (Status $status)"
    fi
}
note_end() {
    begin_write "$end_file" && end_write "$end_file" "$1"$'\n'
}

# The data folder as a pattern for the process listing's lines: ps shows a byte outside
# printable ASCII as it likes (as it is, or as "?" for each byte or each character, by the
# locale), so each such byte matches any one byte, in the C locale. Made once a run.
listed_pattern=''
make_listed_pattern() {
    local LC_ALL=C rest=$data_dir char
    [ -n "$listed_pattern" ] && return 0
    while [ -n "$rest" ]; do
        char=${rest:0:1}
        rest=${rest:1}
        case "$char" in
        [*?[\\]) listed_pattern="$listed_pattern\\$char" ;;
        [\ -~]) listed_pattern=$listed_pattern$char ;;
        *) listed_pattern="$listed_pattern?" ;;
        esac
    done
}
# lists_ours LINE: whether a listing's line names our configuration, on the portable way.
lists_ours() {
    local LC_ALL=C
    make_listed_pattern
    # shellcheck disable=SC2053 # the pattern is meant
    [[ "$1" == *"dosbox-x --conf "$listed_pattern/* ]]
}

# Ours is the user's own process whose listing names one of our configuration files: its
# command line, the arguments joined by blanks as the listing shows them (a zombie's is empty).
# Another user's process may carry any name: it is never ours.
is_our_emulator() {
    local pid=$1 args='' field fields=0 uid
    if [ "$fast_path" = yes ]; then
        [ -O "/proc/$pid" ] && [ -r "/proc/$pid/cmdline" ] || return 1
        # NUL after each argument; a line that long is not ours, and is read no further.
        while [ "$fields" -lt 256 ] && IFS= read -r -d '' field; do
            args="$args$field "
            fields=$((fields + 1))
        done 2>/dev/null <"/proc/$pid/cmdline"
    else
        args=$(ps -ww -p "$pid" -o uid= -o args= 2>/dev/null) || return 1
        # The user id, then the line as it is (which may hold anything, a line break too).
        args=${args#"${args%%[![:space:]]*}"}
        uid=${args%%[[:space:]]*}
        args=${args#"$uid"}
        args=${args#"${args%%[![:space:]]*}"}
        [ "$uid" = "$EUID" ] || return 1
        lists_ours "$args"
        return
    fi
    case "$args" in
    *"dosbox-x --conf $data_dir/"*) return 0 ;;
    esac
    return 1
}

# The pid the pid file holds, in recorded (nothing but digits, no sign, no leading zero).
recorded_pid() {
    local pid=''
    recorded=''
    open_plain "$pid_file" || return 1
    IFS= read -r -n 16 pid <&6
    exec 6<&-
    case "$pid" in
    '' | *[!0-9]* | 0*) return 1 ;;
    esac
    [ "${#pid}" -le 10 ] || return 1
    recorded=$pid
}

# proc_state PID: the state letter from /proc/PID/stat in state (after the name in
# parentheses, which may hold anything), its process group in group.
proc_state() {
    local line=''
    state='' group=''
    { IFS= read -r line <"/proc/$1/stat"; } 2>/dev/null || [ -n "$line" ] || return 1
    line=${line##*) }
    state=${line%% *}
    line=${line#* }
    line=${line#* }
    group=${line%% *}
    [ -n "$state" ]
}

# The emulator leads a process group of its own (started in a session of its own), which takes
# along whatever it starts. Its leader may have gone while a child it forked runs on: the group
# counts as ours while a live member of it is listed as our emulator. (A group's number is not
# given to a new process while the group has members.)
group_members() {
    local pid=$1 member group state uid args entry
    group_live=0 group_ours=no
    if [ "$fast_path" = yes ]; then
        # A group with no member at all (the usual end of a game) needs no look at every
        # process; one whose members are another user's is none of ours either.
        kill -0 -- "-$pid" 2>/dev/null || return 1
        for entry in /proc/[0-9]*/stat; do
            member=${entry#/proc/}
            member=${member%/stat}
            proc_state "$member" || continue
            [ "$group" = "$pid" ] || continue
            case "$state" in Z | X) continue ;; esac
            group_live=$((group_live + 1))
            is_our_emulator "$member" && group_ours=yes
        done
        [ "$group_live" -gt 0 ]
        return
    fi
    while read -r member group state uid args; do
        [ "$group" = "$pid" ] || continue
        case "$state" in *Z*) continue ;; esac
        group_live=$((group_live + 1))
        [ "$uid" = "$EUID" ] && lists_ours "$args" && group_ours=yes
    done < <(ps -ww -A -o pid= -o pgid= -o stat= -o uid= -o args= 2>/dev/null)
    [ "$group_live" -gt 0 ]
}

# Whether the emulator recorded as PID, or what is left of its group, still runs.
emulator_runs() {
    is_our_emulator "$1" && return 0
    group_members "$1" && [ "$group_ours" = yes ]
}

# The pid of our emulator still running, in recorded.
running_pid() {
    recorded_pid && emulator_runs "$recorded"
}

# find_in_path NAME: the first executable file NAME on the PATH, as `command -v` finds it, in
# found_path; without a subshell. The one search for the emulators (emulator_note.sh too).
find_in_path() {
    local rest=$PATH: dir
    found_path=''
    while [ -n "$rest" ]; do
        dir=${rest%%:*}
        rest=${rest#*:}
        [ -n "$dir" ] || dir=.
        if [ -f "$dir/$1" ] && [ -x "$dir/$1" ]; then
            found_path=$dir/$1
            return 0
        fi
    done
    return 1
}

# Sets emulator_cmd (the whole command), emulator_title (the name it runs under, which the
# launcher's process probe must find at the head of its line; emulator_by_name says whether
# the PATH finds the program by that name) and emulator_kind (dosbox-x, or dosbox for
# the classic fallback; none when nothing was found).
find_emulator() {
    local bundled
    emulator_kind=dosbox-x
    emulator_by_name=no
    if find_in_path dosbox-x; then
        emulator_title=dosbox-x
        emulator_cmd=("$found_path" --conf "$conf_file")
        emulator_by_name=yes
        return 0
    fi
    if [ "$os" = linux ] && find_in_path flatpak &&
        flatpak info "$flatpak_id" >/dev/null 2>&1; then
        emulator_title="dosbox-x --conf $conf_file"
        emulator_cmd=(flatpak run "--filesystem=$data_dir" "$flatpak_id" --conf "$conf_file")
        return 0
    fi
    if [ "$os" = mac ]; then
        case "$(uname -m)" in
        arm*) setting Architektur Architektur arm arm x86 ;;
        *) setting Architektur Architektur x86 arm x86 ;;
        esac
        bundled="$res_dir/dosbox-x/$Architektur/dosbox-x.app/Contents/MacOS/dosbox-x"
        if [ -x "$bundled" ]; then
            emulator_title=dosbox-x
            emulator_cmd=("$bundled" --conf "$conf_file")
            return 0
        fi
    fi
    # Classic DOSBox takes only `-conf`, so its line is headed with the name it stands in for.
    if [ "$os" = linux ] && find_in_path dosbox; then
        emulator_kind=dosbox
        emulator_title="dosbox-x --conf $classic_conf_file"
        emulator_cmd=("$found_path" -conf "$classic_conf_file")
        return 0
    fi
    emulator_kind=none
    return 1
}

# Classic DOSBox has no shader and no MT-32 of its own. Succeeds when the user is to hear of
# it, as the choices need what it lacks; then fallback_lacking is the message key of what is
# lacking.
fallback_lacks() {
    log "Klassisches DOSBox statt DOSBox-X: ohne Shader, MT-32-Musik geht an das MIDI-Gerät des Systems"
    fallback_lacking_for "$sound" || return 1
    # The window said it before the start (DERLASTOR_FALLBACK_GEMELDET names what it found
    # lacking): a box after it would open behind the game.
    if [ "${DERLASTOR_FALLBACK_GEMELDET:-}" = "$fallback_lacking" ]; then
        log "Vom Fenster vor dem Start gemeldet: $(message de classic_lacks "$(message de "$fallback_lacking")")"
        return 1
    fi
}

# pause SECONDS: waits without starting a program where bash can, by a read that times out on
# a pipe nothing writes to (made once a run, by a subshell that starts no program); `sleep`
# elsewhere, since bash 3.2 times reads out in whole seconds only.
pause_fd=''
pause() {
    if [ "$fast_path" = yes ]; then
        [ -n "$pause_fd" ] || exec {pause_fd}<> <(:)
        # shellcheck disable=SC2162 # nothing is ever read
        read -t "$1" -u "$pause_fd" _
        return 0
    fi
    sleep "$1"
}

is_alive() {
    local state group
    if [ "$fast_path" = yes ]; then
        proc_state "$1" || return 1
    else
        state=$(ps -p "$1" -o stat= 2>/dev/null) || return 1
    fi
    case "$state" in
    *Z* | X) return 1 ;;
    esac
    return 0
}

# Runs the emulator in a session of its own, cut off from the launcher's terminal and pipes.
# Nothing starts unless its pid can be recorded, since an emulator that stoppen cannot find
# would outlive every stop and quit. A failure leaves in start_failure the message key that
# tells the user: not_started or pid_not_kept (with write_failure), ended_at_once or no_xwayland.
start_emulator() {
    local pid steps=0 tenths=0 detach=() offset=0 status line output
    start_failure=''
    if ! begin_write "$pid_file"; then
        start_failure=not_started
        return 1
    fi
    # The emulator's own words start where this line ends.
    log "Emulator wird gestartet"
    if [ "$log_state" = open ] && log_size; then
        offset=$log_bytes
    fi
    # macOS has no setsid; there the emulator stays in the launcher's process group. (The
    # guarded expansion below is for bash 3.2, which calls an empty array unbound.)
    command -v setsid >/dev/null 2>&1 && detach=(setsid)
    # DOSBox-X's own Wayland output can fail (it crashed under sway); XWayland shows the game.
    # A video driver the user chose stands.
    if [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
        export SDL_VIDEODRIVER=x11
    fi
    exec 5< <(own_emulator)
    pid=''
    IFS= read -r pid <&5
    exec 5<&-
    if [ -z "$pid" ]; then
        rm -f -- "$write_tmp"
        start_failure=not_started
        return 1
    fi
    owned_emulator=$pid
    # Loaded while the emulator starts up: a TERM from now on has it to end with.
    load emulator_end
    if ! end_write "$pid_file" "$pid"$'\n'; then
        end_emulator_group "$pid"
        owned_emulator=''
        start_failure=pid_not_kept
        return 1
    fi
    # The launcher counts the session as over at the first probe that misses the emulator.
    while ! stop_requested && ! is_our_emulator "$pid"; do
        if ! is_alive "$pid" || [ "$steps" -ge "$start_wait_steps" ]; then
            break
        fi
        pause 0.02
        steps=$((steps + 1))
    done
    while ! stop_requested && is_alive "$pid" && [ "$tenths" -lt "$start_settle_tenths" ]; do
        pause 0.1
        tenths=$((tenths + 1))
    done
    # A "stoppen" that came meanwhile wins, whether or not it found the emulator itself.
    if stop_requested; then
        end_emulator_group "$pid"
        owned_emulator=''
        rm -f -- "$pid_file"
        log "Emulator $pid wegen eines Stopps gleich wieder beendet"
        return 0
    fi
    if is_alive "$pid" && is_our_emulator "$pid"; then
        owned_emulator=''
        log "Emulator $pid gestartet: ${emulator_cmd[*]}"
        return 0
    fi
    is_alive "$pid" && log "Emulator $pid ist nicht erschienen"
    # Signalled before its leader is waited for, while the group's number cannot be reused.
    end_emulator_group "$pid"
    owned_emulator=''
    emulator_end_status "$pid"
    status=${group_status:-?}
    rm -f -- "$pid_file"
    # Told here, and not again by the window.
    rm -f -- "$end_file"
    # Its words go to the log only: the user reads what happened and what to do.
    output=$(emulator_output "$offset")
    log "Emulator $pid hat sich sofort beendet (Status $status): ${emulator_cmd[*]}"
    while IFS= read -r line; do
        [ -n "$line" ] && log "Emulator: $line"
    done <<<"$output"
    # Without XWayland, SDL takes DOSBox-X's own Wayland output, which crashes.
    start_failure=ended_at_once
    [ -n "${WAYLAND_DISPLAY:-}" ] && [ -z "${DISPLAY:-}" ] && start_failure=no_xwayland
    return 1
}
