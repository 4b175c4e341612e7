# shellcheck shell=bash
# Files: reading only plain files, writing through a temporary file beside the target, and
# copying.
# Needs: messages.sh (log, failure), script.command (res_dir), paths.sh (data_dir), lock.sh
# (waiting_pid, which a TERM ends). Defines: make_dir, open_regular, open_plain, read_line,
# open_linked, close_linked, begin_write, end_write, write_file, copy_file, and read_copy and write_tmp, which
# a TERM removes.

# How long a file reached through a link may take to be read.
read_wait_seconds=3

make_dir() {
    [ -d "$1" ] || mkdir -p -- "$1"
}

# open_regular FILE: opens FILE on descriptor 6 for reading, only as a regular file and never
# through a link: a FIFO or device there would block the open or never end. What was opened
# is looked at again, for one swapped in between. open_plain also takes only a file of the
# user's own: what another user (or root) left in the data folder is none of ours, and counts
# as not there, so that it is replaced.
open_regular() {
    [ -f "$1" ] && [ ! -L "$1" ] || return 1
    { exec 6<"$1"; } 2>/dev/null || return 1
    if [ ! -f /dev/fd/6 ]; then
        exec 6<&-
        return 1
    fi
}
open_plain() {
    [ -O "$1" ] && open_regular "$1" || return 1
    if [ ! -O /dev/fd/6 ]; then
        exec 6<&-
        return 1
    fi
}

# read_line FILE CHARS VAR: the first line of FILE, opened as open_plain does, up to CHARS
# characters, in VAR; empty when there is no such file.
read_line() {
    printf -v "$3" '%s' ''
    open_plain "$1" || return 1
    IFS= read -r -n "$2" "$3" <&6
    exec 6<&-
}

# open_linked FILE BYTES: as open_plain, but a link is followed: its target, which may lie in a
# folder someone else controls, is copied by a helper that is given read_wait_seconds, and the
# copy (at most BYTES) is what is opened. close_linked removes it.
read_copy=''
open_linked() {
    local file=$1 bytes=$2 reader watcher copied=no
    if [ ! -L "$file" ]; then
        open_regular "$file"
        return
    fi
    [ -f "$file" ] || return 1
    read_copy=$(mktemp "$data_dir/read.XXXXXX" 2>/dev/null) || {
        read_copy=''
        return 1
    }
    head -c "$bytes" -- "$file" >"$read_copy" 2>/dev/null </dev/null &
    reader=$!
    # The watcher ends its sleep when it is told to go.
    (
        trap 'kill "$sleeper" 2>/dev/null; exit 0' TERM
        sleep "$read_wait_seconds" &
        sleeper=$!
        wait "$sleeper"
        kill -KILL "$reader"
    ) </dev/null >/dev/null 2>&1 &
    watcher=$!
    waiting_pid=$reader
    wait "$reader" && copied=yes
    waiting_pid=''
    kill "$watcher" 2>/dev/null
    wait "$watcher" 2>/dev/null
    if [ "$copied" = yes ] && open_plain "$read_copy"; then
        return 0
    fi
    log "$file ließ sich nicht in ${read_wait_seconds} s lesen"
    close_linked
    return 1
}
close_linked() {
    exec 6<&-
    [ -n "$read_copy" ] && rm -f -- "$read_copy"
    read_copy=''
}

# Why the last write_file, copy_file or begin_write failed, in words for the user (German, and
# English in write_failure_en; see `failure`).
write_failure='' write_failure_en=''

# create_temporary TARGET: creates "TARGET." and six random letters or digits, exclusively
# (noclobber opens a name that is not there with O_EXCL, and a name that is there is passed
# over, whatever it is); names it in write_tmp. Without a program:
# "starten" writes the pid file on its way to the emulator.
temporary_letters=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789
write_tmp=''
create_temporary() {
    local tries=0 i name made=no
    while [ "$tries" -lt 20 ]; do
        tries=$((tries + 1))
        name="$1."
        for i in 1 2 3 4 5 6; do
            name=$name${temporary_letters:$((${SRANDOM:-$RANDOM} % 62)):1}
        done
        [ -e "$name" ] || [ -L "$name" ] && continue
        # Readable by the user only: the script's umask (script.command).
        set -C
        { : >"$name"; } 2>/dev/null && made=yes
        set +C
        if [ "$made" = yes ]; then
            write_tmp=$name
            return 0
        fi
        # Not a name taken meanwhile: the folder does not take a file.
        [ -e "$name" ] || [ -L "$name" ] || return 1
    done
    return 1
}

# begin_write TARGET: checks that TARGET may be replaced and creates the temporary file for it
# in the same folder (unpredictable, created exclusively), named in write_tmp. A link is
# replaced, never written through; a folder, FIFO or device in its place is a failure.
begin_write() {
    local target=$1 dir
    write_tmp='' write_failure='' write_failure_en=''
    if [ -L "$target" ]; then
        :
    elif [ -d "$target" ]; then
        failure is_folder "$target"
    elif [ -e "$target" ] && [ ! -f "$target" ]; then
        failure not_plain_file "$target"
    fi
    if [ -n "$write_failure" ]; then
        log "Konnte $target nicht schreiben: $write_failure"
        return 1
    fi
    dir=${target%/*}
    if ! create_temporary "$target"; then
        write_tmp=''
        if [ ! -w "$dir" ]; then
            failure folder_read_only "$dir"
        else
            failure no_file_in "$dir"
        fi
        log "Konnte $target nicht schreiben: $write_failure"
        return 1
    fi
}

# end_write TARGET CONTENT: fills the file begin_write made and renames it into place, so that
# a reader (the emulator, SOUNDCFG) never sees half of it.
end_write() {
    local target=$1 content=$2
    if printf '%s' "$content" >"$write_tmp" 2>/dev/null && mv -f -- "$write_tmp" "$target"; then
        return 0
    fi
    rm -f -- "$write_tmp"
    failure not_writable "$target"
    log "Konnte $target nicht schreiben: $write_failure"
    return 1
}

# A file that already holds the text is left as it is.
write_file() {
    local target=$1 content=$2 old=''
    if open_plain "$target"; then
        IFS= read -r -d '' old <&6
        exec 6<&-
        [ "$old" = "$content" ] && return 0
    fi
    begin_write "$target" && end_write "$target" "$content"
}

copy_file() {
    local source=$1 target=$2
    begin_write "$target" || return 1
    if cp -- "$source" "$write_tmp" && mv -f -- "$write_tmp" "$target"; then
        return 0
    fi
    rm -f -- "$write_tmp"
    failure not_copied "$target"
    log "Konnte $target nicht kopieren"
    return 1
}
