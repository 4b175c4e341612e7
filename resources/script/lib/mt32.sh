# shellcheck shell=bash
# The Roland MT-32 ROMs. DOSBox-X opens only the four names
# CM32L_CONTROL.ROM, CM32L_PCM.ROM, MT32_CONTROL.ROM and MT32_PCM.ROM in mt32.romdir, while
# dumps reach users under every name; so the files in mt32/ are recognised by size and SHA-1
# against the table beside this script, and the chosen pair is linked under those names into
# a folder of our own. The user's files are only read.
# Needs: script.command (script_dir), paths.sh (os, data_dir, mt32_dir, mt32_set_dir,
# mt32_set_name), lock.sh (a TERM removes mt32_work), files.sh (write_file), messages.sh
# (log, message); mt32_scan.awk beside it, and find, stat, sort, awk, xargs and sha1sum or
# shasum. Defines: check_mt32, prepare_mt32 and the warning
# it leaves, mt32_warning_due.

mt32_table="$script_dir/mt32-roms.tsv"
mt32_cache_file="$data_dir/mt32-roms.cache"

# The table, one array per column, and for mt32_scan.awk as "SIZE:SHA-1:ROLE" per row.
mt32_rows=0
mt32_rows_text=''
mt32_family=() mt32_role=() mt32_version=()

mt32_load_table() {
    local family role version size sha1 extra bad
    [ "$mt32_rows" -gt 0 ] && return 0
    if [ ! -f "$mt32_table" ]; then
        log "MT-32: ROM-Tabelle fehlt"
        return 1
    fi
    while IFS=$'\t' read -r family role version size sha1 extra || [ -n "$family" ]; do
        case "$family" in '' | '#'*) continue ;; esac
        bad=no
        case "$family" in mt32 | cm32l) ;; *) bad=yes ;; esac
        case "$role" in control | pcm | half) ;; *) bad=yes ;; esac
        case "$version" in '' | *[!0-9A-Za-z.-]*) bad=yes ;; esac
        case "$size" in '' | 0* | *[!0-9]*) bad=yes ;; esac
        case "$sha1" in *[!0-9a-f]*) bad=yes ;; esac
        if [ "${#sha1}" -ne 40 ] || [ "${#size}" -gt 9 ] || [ -n "$extra" ]; then
            bad=yes
        fi
        if [ "$bad" = yes ]; then
            log "MT-32: ungültige Zeile in der ROM-Tabelle übergangen"
            continue
        fi
        mt32_family[mt32_rows]=$family
        mt32_role[mt32_rows]=$role
        mt32_version[mt32_rows]=$version
        mt32_rows=$((mt32_rows + 1))
        mt32_rows_text="$mt32_rows_text$size:$sha1:$role "
    done <"$mt32_table"
}

# The entries looked at: regular files in mt32/ and in its subfolders one level down, of any
# name. A symbolic link to a file counts as the file (that is how a user points at dumps kept
# elsewhere); a link to a folder is not entered. Nothing else is opened: a FIFO, a socket or
# a device would hold the start up or read without end. Each file costs the script nothing of
# its own: find lists the folder, stat looks at every file, sort puts them into the folder's
# order, the hashing tool reads those of a known size in runs of thousands, and
# mt32_scan.awk does the rest, each in one pass over the whole folder. What they hand on
# goes through files in a private folder of the run's own, mt32_work (a TERM removes it).
mt32_scan="$script_dir/lib/mt32_scan.awk"
mt32_newline=$'\n'

# Makes mt32_work, a new folder in the data folder that only the user may enter.
mt32_work=''
mt32_make_work() {
    local tries=0
    while [ "$tries" -lt 20 ]; do
        tries=$((tries + 1))
        mt32_work="$data_dir/mt32-scan.${SRANDOM:-$RANDOM}$RANDOM"
        mkdir -m 700 -- "$mt32_work" 2>/dev/null && return 0
    done
    mt32_work=''
    log "MT-32: Konnte keinen Arbeitsordner in $data_dir anlegen"
    return 1
}

mt32_drop_work() {
    [ -z "$mt32_work" ] || rm -rf -- "$mt32_work"
    mt32_work=''
}

# GNU stat on Linux, BSD stat on macOS; either may stand first on the PATH of the other. Each
# writes "size modification-time change-time device:inode ./NAME" of what a link leads to.
mt32_stat_flavours() {
    local gnu=(-L -c '%s %.9Y %.9Z %d:%i %n') bsd=(-L -f '%z %Fm %Fc %d:%i %N')
    if [ "$os" = mac ]; then
        mt32_stat_args=("${bsd[@]}") mt32_stat_other=("${gnu[@]}")
    else
        mt32_stat_args=("${gnu[@]}") mt32_stat_other=("${bsd[@]}")
    fi
}

# Writes the listing, $mt32_work/listing: the folder's entries as mt32_scan.awk reads them,
# stat's line per file, "l./NAME" per link, "o./NAME" per other entry, "n" per name with a
# line break; the subfolders one level down are entered, not listed. In the folder's order:
# that of a listing of mt32/ in which each subfolder's entries stand in its place. Fails when
# stat gave no line though something failed: that was the other system's stat.
mt32_find() {
    (
        set -o pipefail
        cd -- "$mt32_dir" 2>/dev/null || exit 0
        find . -mindepth 1 -maxdepth 2 \( -type d ! -path './*/*' \) -o \
            \( -path "*$mt32_newline*" -exec printf 'n%.0s\n' {} + \) -o \
            \( -type f -exec stat "${mt32_stat_args[@]}" -- {} + \) -o \
            \( -type l -exec printf 'l%s\n' {} + \) -o \
            -exec printf 'o%s\n' {} + 2>/dev/null </dev/null | mt32_sort
    ) >"$mt32_work/listing" && return 0
    grep -q '^[0-9]' "$mt32_work/listing"
}

mt32_sort() {
    sort -t / -k 2,2 -k 3,3
}

# Lists mt32/. mt32_unlisted says whether it is there but cannot be listed.
mt32_unlisted=no
mt32_list() {
    mt32_unlisted=no
    : >"$mt32_work/listing"
    if [ ! -e "$mt32_dir" ]; then
        return 0
    fi
    if [ ! -d "$mt32_dir" ] || [ ! -r "$mt32_dir" ] || [ ! -x "$mt32_dir" ]; then
        mt32_unlisted=yes
        log "MT-32: Der ROM-Ordner lässt sich nicht lesen"
        return 0
    fi
    mt32_stat_flavours
    if ! mt32_find; then
        mt32_stat_args=("${mt32_stat_other[@]}")
        mt32_find
    fi
}

# The links the listing names (mt32_lines, after "links"): one stat run for those that lead
# to a file, into the listing in their place; the others are no file.
mt32_follow_links() {
    local line files=() others=''
    for line in "${mt32_lines[@]:1}"; do
        if [ -f "$mt32_dir/${line#./}" ]; then
            files[${#files[@]}]=$line
        else
            others="${others}o$line$mt32_newline"
        fi
    done
    if [ "${#files[@]}" -gt 0 ]; then
        others="$others$(cd -- "$mt32_dir" 2>/dev/null &&
            stat "${mt32_stat_args[@]}" -- "${files[@]}" 2>/dev/null </dev/null)"
    fi
    { cat -- "$mt32_work/listing" && printf '%s\n' "$others"; } | mt32_sort >"$mt32_work/sorted" &&
        mv -f -- "$mt32_work/sorted" "$mt32_work/listing"
}

mt32_hashes=0

# Sets mt32_hash_cmd to the hashing tool under a time limit. The tool opens each file itself:
# what was a ROM when it was looked at may be a FIFO or a device by now, and neither may hold
# the start up.
mt32_hash_cmd=()
mt32_hash_tool() {
    local limit=()
    [ "${#mt32_hash_cmd[@]}" -eq 0 ] || return 0
    if command -v timeout >/dev/null 2>&1; then
        limit=(timeout 10)
    elif command -v perl >/dev/null 2>&1; then
        # An alarm outlives exec: macOS has no timeout.
        limit=(perl -e 'alarm shift; exec @ARGV' 10)
    fi
    if command -v sha1sum >/dev/null 2>&1; then
        mt32_hash_cmd=(${limit[@]+"${limit[@]}"} sha1sum)
    elif command -v shasum >/dev/null 2>&1; then
        mt32_hash_cmd=(${limit[@]+"${limit[@]}"} shasum -a 1)
    else
        log "MT-32: weder sha1sum noch shasum gefunden"
        return 1
    fi
}

# The cache holds "SHA-1 TAB key TAB path" per file of a known size looked at last time, in the
# folder's order, so that a start with nothing changed reads no ROM; its last line names the
# pair presented then. Read whole, however big the folder.
mt32_cache_pair=''
mt32_cache_changed=0

# mt32_awk WANT: mt32_scan.awk over the listing, the digests read and the cache. The cache is
# opened only as a plain file: a FIFO there would hold the run up. What it writes is the
# user's alone, as the cache is.
mt32_awk() (
    cache=/dev/null
    if [ -f "$mt32_cache_file" ] && [ ! -L "$mt32_cache_file" ] && [ -O "$mt32_cache_file" ]; then
        cache=$mt32_cache_file
    fi
    umask 077
    mt32_scan_dir=$mt32_dir mt32_scan_work=$mt32_work LC_ALL=C exec awk \
        -v rows="$mt32_rows_text" -v want="$1" -v links="$mt32_links" -f "$mt32_scan" \
        part=0 "$mt32_work/listing" part=1 "$mt32_work/digests" part=2 "$cache" </dev/null
)

# mt32_run WANT: mt32_awk's answer, a line each in mt32_lines, its first word in mt32_said.
mt32_said=''
mt32_lines=()
mt32_run() {
    local out
    mt32_lines=()
    out=$(mt32_awk "$@")
    [ -n "$out" ] || return 1
    IFS=$'\n' read -r -d '' -a mt32_lines <<<"$out"
    mt32_said=${mt32_lines[0]%% *}
    return 0
}

# Reads the files of mt32_run's "read", which mt32_scan.awk left in $mt32_work/run.N, a
# run of the tool for so many of them as it says, each run under its own time limit.
mt32_read_files() {
    local per run=0
    mt32_hash_tool || return 1
    for per in ${mt32_lines[1]}; do
        run=$((run + 1))
        tr '\n' '\0' <"$mt32_work/run.$run" |
            xargs -0 -n "$per" -s 131072 "${mt32_hash_cmd[@]}" -- >>"$mt32_work/digests" 2>/dev/null
    done
}

# Each file of mt32_run's "again", which its run gave no answer for (unreadable, or the limit
# struck), is read once more on its own, so that one bad file costs the others nothing; what
# is no plain file by now is what held the run up, and is not opened again.
mt32_read_again() {
    local path out name
    for path in "${mt32_lines[@]:1}"; do
        name=${path##*/}
        if [ ! -f "$path" ]; then
            log "MT-32: Eintrag übergangen, keine Datei (${#name} Zeichen)"
            continue
        fi
        out=$("${mt32_hash_cmd[@]}" -- "$path" 2>/dev/null </dev/null)
        out=${out#\\}
        out=${out%%[!0-9a-f]*}
        if [ "${#out}" -ne 40 ]; then
            log "MT-32: Datei nicht lesbar (${#name} Zeichen)"
            continue
        fi
        printf '%s  %s\n' "$out" "$path" >>"$mt32_work/digests"
    done
}

# The path recognised as each table row (mt32_found[row]), the first in the folder's order,
# and how many files are there at all (hidden ones that are no ROM are not counted).
mt32_found=()
mt32_unknown=0
mt32_halves=0
mt32_files=0

# Takes in the judgement in mt32_lines.
mt32_take_judgement() {
    local judged line name row i
    read -r -a judged <<<"${mt32_lines[0]}"
    mt32_unknown=${judged[1]} mt32_halves=${judged[2]} mt32_files=${judged[3]}
    mt32_hashes=${judged[6]} mt32_cache_changed=${judged[7]}
    mt32_cache_pair=${mt32_lines[1]#p}
    for ((i = 0; i < judged[4]; i++)); do
        log "MT-32: Eintrag mit Zeilenumbruch im Namen übergangen"
    done
    for line in "${mt32_lines[@]:2}"; do
        name=${line#*$'\t'}
        case "$line" in
        F$'\t'*)
            row=${name%%$'\t'*}
            mt32_found[row]=${name#*$'\t'}
            ;;
        h$'\t'*)
            name=${name##*/}
            log "MT-32: halber ROM-Abzug übergangen, geteilte Abzüge werden nicht unterstützt" \
                "(${#name} Zeichen)"
            ;;
        o$'\t'*)
            name=${name##*/}
            log "MT-32: Eintrag übergangen, keine Datei (${#name} Zeichen)"
            ;;
        esac
    done
    [ "$mt32_unknown" -eq 0 ] || log "MT-32: $mt32_unknown Dateien nicht erkannt"
    [ "${judged[5]}" -eq 0 ] || log "MT-32: ${judged[5]} versteckte Dateien übergangen, keine ROMs"
}

# Recognises the files in the listing: the cache tells what it knows, the rest of a known size
# is read. A changed cache's file lines are left in $mt32_work/cache for mt32_keep_cache.
mt32_identify() {
    mt32_found=() mt32_unknown=0 mt32_halves=0 mt32_files=0 mt32_hashes=0 mt32_links=''
    mt32_cache_pair='' mt32_cache_changed=0
    : >"$mt32_work/digests" || return 1
    mt32_run read || return 1
    if [ "$mt32_said" = links ]; then
        mt32_follow_links
        mt32_links=seen
        mt32_run read || return 1
    fi
    if [ "$mt32_said" = read ]; then
        mt32_read_files
        mt32_run again || return 1
        if [ "$mt32_said" = again ]; then
            mt32_read_again
            mt32_run judge || return 1
        fi
    fi
    mt32_take_judgement
}

# Writes the cache: the file lines mt32_identify found, then PAIR. Left as it is when it holds
# that already.
mt32_keep_cache() {
    local new="$mt32_work/cache"
    if [ "$mt32_cache_changed" = 0 ] && [ "$1" = "$mt32_cache_pair" ]; then
        return 0
    fi
    if { [ "$mt32_cache_changed" = 1 ] || (umask 077 && mt32_awk cache >"$new"); } &&
        printf '%s\n' "$1" >>"$new" 2>/dev/null && mv -f -- "$new" "$mt32_cache_file"; then
        return 0
    fi
    log "Konnte $mt32_cache_file nicht schreiben"
    return 1
}

# mt32_name FAMILY: sets mt32_label (as the user reads it) and mt32_prefix (as DOSBox-X names
# the files).
mt32_name() {
    case "$1" in
    cm32l) mt32_label=CM-32L mt32_prefix=CM32L ;;
    *) mt32_label=MT-32 mt32_prefix=MT32 ;;
    esac
}

# Picks the pair: the first control ROM in the table's order whose family's PCM ROM is there.
# Sets mt32_pair ("FAMILY TAB CONTROL TAB PCM", or "none"), mt32_control_row, and the two
# paths on their own in mt32_pair_control and mt32_pair_pcm (a name may hold a tab).
mt32_choose() {
    local row pcm
    mt32_pair=none mt32_control_row=-1 mt32_pair_control='' mt32_pair_pcm=''
    for ((row = 0; row < mt32_rows; row++)); do
        if [ "${mt32_role[row]}" != control ] || [ -z "${mt32_found[row]:-}" ]; then
            continue
        fi
        for ((pcm = 0; pcm < mt32_rows; pcm++)); do
            if [ "${mt32_role[pcm]}" != pcm ] || [ -z "${mt32_found[pcm]:-}" ] ||
                [ "${mt32_family[pcm]}" != "${mt32_family[row]}" ]; then
                continue
            fi
            mt32_pair="${mt32_family[row]}"$'\t'"${mt32_found[row]}"$'\t'"${mt32_found[pcm]}"
            mt32_pair_control=${mt32_found[row]} mt32_pair_pcm=${mt32_found[pcm]}
            mt32_control_row=$row
            return 0
        done
    done
    return 1
}

# Sets mt32_reason: why there is no pair, in the words the user reads (German; English in
# mt32_reason_en).
mt32_missing() {
    local row control='' pcm=''
    for ((row = 0; row < mt32_rows; row++)); do
        [ -n "${mt32_found[row]:-}" ] || continue
        mt32_name "${mt32_family[row]}"
        case "${mt32_role[row]}" in
        control) [ -n "$control" ] || control="$mt32_label ${mt32_version[row]}" ;;
        pcm) [ -n "$pcm" ] || pcm=$mt32_label ;;
        esac
    done
    local why
    if [ -n "$control" ] && [ -n "$pcm" ]; then
        why=(mt32_mismatch "$control" "$pcm")
    elif [ -n "$control" ]; then
        why=(mt32_no_pcm "$control")
    elif [ -n "$pcm" ]; then
        why=(mt32_no_control "$pcm")
    elif [ "$mt32_unlisted" = yes ]; then
        why=(mt32_unreadable)
    elif [ "$mt32_halves" -gt 0 ]; then
        why=(mt32_halves)
    elif [ "$mt32_unknown" -gt 0 ]; then
        why=(mt32_unknown)
    else
        why=(mt32_none)
    fi
    mt32_reason=$(message de "${why[@]}")
    mt32_reason_en=$(message en "${why[@]}")
}

# The reason in the language of the player, who reads it in the window.
mt32_player_reason() {
    if [ "$player_language" = en ]; then
        printf '%s' "$mt32_reason_en"
    else
        printf '%s' "$mt32_reason"
    fi
}

# True when our folder holds what PAIR asks for: a real folder with the family's two names as
# links to files, and no link of ours under the other family's names.
mt32_presented() {
    local want='' prefix name path
    [ -d "$mt32_set_dir" ] && [ ! -L "$mt32_set_dir" ] || return 1
    if [ "$1" != none ]; then
        mt32_name "${1%%$'\t'*}"
        want=$mt32_prefix
    fi
    for prefix in CM32L MT32; do
        for name in CONTROL PCM; do
            path="$mt32_set_dir/${prefix}_$name.ROM"
            if [ "$prefix" = "$want" ]; then
                [ -L "$path" ] && [ -f "$path" ] || return 1
            elif [ -L "$path" ]; then
                return 1
            fi
        done
    done
}

# Puts the links for PAIR (mt32_pair, its paths in mt32_pair_control and mt32_pair_pcm) into
# our folder. Only the links under the four names are ours: files the user keeps there stay,
# and one under a name we need is reported, not replaced. A link in place of the folder is
# removed (the link, never what it leads to); anything else there is left alone.
mt32_present() {
    local pair=$1 prefix name path foreign=''
    if [ -L "$mt32_set_dir" ]; then
        rm -f -- "$mt32_set_dir"
    fi
    if [ -e "$mt32_set_dir" ] && [ ! -d "$mt32_set_dir" ]; then
        log "MT-32: $mt32_set_dir ist kein Ordner und bleibt, wie er ist"
        return 1
    fi
    mkdir -p -- "$mt32_set_dir" 2>/dev/null || {
        log "Konnte $mt32_set_dir nicht anlegen"
        return 1
    }
    for prefix in CM32L MT32; do
        for name in CONTROL PCM; do
            path="$mt32_set_dir/${prefix}_$name.ROM"
            [ -L "$path" ] && rm -f -- "$path"
        done
    done
    [ "$pair" != none ] || return 0
    mt32_name "${pair%%$'\t'*}"
    for name in CONTROL PCM; do
        path="$mt32_set_dir/${mt32_prefix}_$name.ROM"
        if [ -e "$path" ]; then
            foreign="$foreign ${path##*/}"
            continue
        fi
        if [ "$name" = CONTROL ]; then
            ln -s -- "$mt32_pair_control" "$path" 2>/dev/null
        else
            ln -s -- "$mt32_pair_pcm" "$path" 2>/dev/null
        fi || {
            log "Konnte die MT-32-ROMs nicht in $mt32_set_dir verknüpfen"
            return 1
        }
    done
    if [ -n "$foreign" ]; then
        log "MT-32: In $mt32_set_dir liegen fremde Dateien unter den Namen der ROMs:$foreign"
        mt32_in_the_way=$foreign
        return 1
    fi
}

# Recognises the ROMs in mt32/ (no file read that the cache already knows) and picks the pair.
mt32_recognise() {
    mt32_load_table && mt32_make_work || return 1
    mt32_list
    if ! mt32_identify; then
        mt32_drop_work
        log "MT-32: Die ROM-Dateien ließen sich nicht prüfen"
        return 1
    fi
    # No pair is an answer too.
    mt32_choose || return 0
}

# What the window's indicator shows, in mt32_state_file: one line, "vorhanden TAB model and
# version", or "unvollständig" or "fehlen" TAB the reason the start would give.
mt32_state_text() {
    if [ "$mt32_pair" != none ]; then
        mt32_name "${mt32_family[mt32_control_row]}"
        printf 'vorhanden\t%s %s\n' "$mt32_label" "${mt32_version[mt32_control_row]}"
    elif [ "$mt32_files" -eq 0 ]; then
        mt32_missing
        printf 'fehlen\t%s\n' "$(mt32_player_reason)"
    else
        mt32_missing
        printf 'unvollständig\t%s\n' "$(mt32_player_reason)"
    fi
}

# The word "mt32_pruefen": the same recognition as at the start, for the window. The pair
# presented stays as the last start left it.
check_mt32() {
    local last
    mt32_recognise || return 1
    last=$mt32_cache_pair
    case "$last" in pair$'\t'*) ;; *) last="pair"$'\t'"none" ;; esac
    mt32_keep_cache "$last"
    mt32_drop_work
    write_file "$mt32_state_file" "$(mt32_state_text)"$'\n'
}

# At "starten" with the MT-32 chosen: recognise the ROMs and present the pair. When the music
# will be silent, mt32_warning says why, for the user (German; English in mt32_warning_en). The
# game starts either way.
mt32_warning='' mt32_warning_en=''
mt32_warning_reason=''
mt32_in_the_way=''
prepare_mt32() {
    local last presented
    mt32_recognise || return 1
    last=$mt32_cache_pair
    presented=$mt32_pair
    if [ "$last" != "pair"$'\t'"$mt32_pair" ] || ! mt32_presented "$mt32_pair"; then
        mt32_present "$mt32_pair" || presented=failed
    fi
    mt32_keep_cache "pair"$'\t'"$presented"
    mt32_drop_work
    write_file "$mt32_state_file" "$(mt32_state_text)"$'\n'
    if [ "$presented" = failed ] && [ -n "$mt32_in_the_way" ]; then
        mt32_warning=$(message de mt32_in_the_way "$mt32_set_dir" "${mt32_in_the_way# }" "$mt32_dir")
        mt32_warning_en=$(message en mt32_in_the_way "$mt32_set_dir" "${mt32_in_the_way# }" "$mt32_dir")
    elif [ "$presented" = failed ]; then
        mt32_warning=$(message de mt32_folder_failed)
        mt32_warning_en=$(message en mt32_folder_failed)
    elif [ "$mt32_pair" = none ]; then
        mt32_missing
        mt32_warning_reason=$(mt32_player_reason)
        mt32_warning="$(message de mt32_silent "$mt32_reason") $(message de mt32_silent_todo)"
        mt32_warning_en="$(message en mt32_silent "$mt32_reason_en") $(message en mt32_silent_todo)"
    else
        mt32_name "${mt32_family[mt32_control_row]}"
        log "MT-32: $mt32_label mit Steuer-ROM ${mt32_version[mt32_control_row]} erkannt" \
            "($mt32_hashes Dateien gelesen)"
    fi
}

# Once the emulator is known (EMULATOR_KIND), whether the user is to hear mt32_warning: only
# DOSBox-X plays the MT-32 from the ROMs (classic DOSBox hands the music to the system's MIDI
# device, and says so itself). The window tells the player before the start, where its last
# check already knew the reason (DERLASTOR_MT32_GEMELDET): a box after the start would open
# behind the game.
mt32_warning_due() {
    [ -n "$mt32_warning" ] || return 1
    if [ -n "$mt32_warning_reason" ] &&
        [ "${DERLASTOR_MT32_GEMELDET:-}" = "$mt32_warning_reason" ]; then
        log "Vom Fenster vor dem Start gemeldet: $mt32_warning"
        return 1
    fi
    [ "$1" = dosbox-x ] && return 0
    log "Nicht gemeldet, da ohne MT-32-Emulation: $mt32_warning"
    return 1
}
