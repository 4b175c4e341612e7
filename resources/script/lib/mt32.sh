# shellcheck shell=bash
# The Roland MT-32 ROMs. DOSBox-X opens only the four names
# CM32L_CONTROL.ROM, CM32L_PCM.ROM, MT32_CONTROL.ROM and MT32_PCM.ROM in mt32.romdir, while
# dumps reach users under every name; so the files in mt32/ are recognised by size and SHA-1
# against the table beside this script, and the chosen pair is linked under those names into
# a folder of our own. The user's files are only read.
# Needs: paths.sh (data_dir, script_dir, mt32_dir, mt32_set_dir, mt32_set_name), files.sh
# (open_plain, write_file, make_dir), messages.sh (log, message). Defines: check_mt32,
# prepare_mt32 and the warning it leaves, mt32_warning_due.

mt32_table="$script_dir/mt32-roms.tsv"
mt32_cache_file="$data_dir/mt32-roms.cache"

# The table, one array per column; mt32_sizes lists each known size once, between spaces, and
# mt32_digests each SHA-1, so that a file no row knows is passed over at once.
mt32_rows=0
mt32_sizes=' '
mt32_digests=' '
mt32_family=() mt32_role=() mt32_version=() mt32_size=() mt32_sha1=()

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
        mt32_size[mt32_rows]=$size
        mt32_sha1[mt32_rows]=$sha1
        mt32_rows=$((mt32_rows + 1))
        case "$mt32_sizes" in *" $size "*) ;; *) mt32_sizes="$mt32_sizes$size " ;; esac
        mt32_digests+="$sha1 "
    done <"$mt32_table"
}

# The entries looked at: regular files in mt32/ and in its subfolders one level down, of any
# name. A symbolic link to a file counts as the file (that is how a user points at dumps kept
# elsewhere); a link to a folder is not entered. Nothing else is opened: a FIFO, a socket or
# a device would hold the start up or read without end.
mt32_paths=()

mt32_consider() {
    local path=$1 name=${1##*/}
    case "$name" in
    . | ..) return 0 ;;
    esac
    case "${path#"$mt32_dir"/}" in
    *$'\n'*)
        log "MT-32: Eintrag mit Zeilenumbruch im Namen übergangen"
        return 0
        ;;
    esac
    if [ -f "$path" ]; then
        mt32_paths[${#mt32_paths[@]}]=$path
    else
        log "MT-32: Eintrag übergangen, keine Datei (${#name} Zeichen)"
    fi
}

mt32_collect() {
    local entries=() entry sub newline=no nullglob=-u dotglob=-u
    mt32_paths=()
    shopt -q nullglob && nullglob=-s
    shopt -q dotglob && dotglob=-s
    shopt -s nullglob dotglob
    entries=("$mt32_dir"/*)
    case "${entries[*]-}" in *$'\n'*) newline=yes ;; esac
    # The plain file, by far the most common entry, is taken right here, with the quicker test:
    # a call per entry costs more than the look.
    for entry in ${entries[@]+"${entries[@]}"}; do
        if [[ -f $entry ]] && [ "$newline" = no ]; then
            mt32_paths[${#mt32_paths[@]}]=$entry
        elif [ -d "$entry" ] && [ ! -L "$entry" ]; then
            # An older bash lists . and .. too; neither is a subfolder to enter.
            case "${entry##*/}" in . | ..) continue ;; esac
            for sub in "$entry"/*; do
                mt32_consider "$sub"
            done
        else
            mt32_consider "$entry"
        fi
    done
    shopt "$nullglob" nullglob
    shopt "$dotglob" dotglob
}

# mt32_keys[i]: size, modification and change time, device and inode of mt32_paths[i] (what
# the link leads to), or empty when it went away meanwhile. One stat run for all of them.
mt32_keys=()

# GNU stat on Linux, BSD stat on macOS; either may stand first on the PATH of the other.
mt32_stat_flavours() {
    local gnu=(-L -c '%s %.9Y %.9Z %d:%i') bsd=(-L -f '%z %Fm %Fc %d:%i')
    if [ "$os" = mac ]; then
        mt32_stat_args=("${bsd[@]}") mt32_stat_other=("${gnu[@]}")
    else
        mt32_stat_args=("${gnu[@]}") mt32_stat_other=("${bsd[@]}")
    fi
}

# Fills mt32_keys from one stat run with the options in mt32_stat_args; fails unless that
# run gives a line for every path.
mt32_stat_all() {
    local out
    mt32_keys=()
    out=$(stat "${mt32_stat_args[@]}" -- "${mt32_paths[@]}" 2>/dev/null) || return 1
    IFS=$'\n' read -r -d '' -a mt32_keys <<<"$out"
    [ "${#mt32_keys[@]}" -eq "${#mt32_paths[@]}" ]
}

mt32_stat() {
    local i count=${#mt32_paths[@]}
    mt32_keys=()
    [ "$count" -eq 0 ] && return 0
    mt32_stat_flavours
    mt32_stat_all && return 0
    # A file went away between the listing and stat, or this is the other system's stat.
    mt32_stat_args=("${mt32_stat_other[@]}")
    mt32_stat_all && return 0
    mt32_stat_flavours
    for ((i = 0; i < count; i++)); do
        mt32_keys[i]=$(stat "${mt32_stat_args[@]}" -- "${mt32_paths[i]}" 2>/dev/null) ||
            mt32_keys[i]=''
    done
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

# Sets mt32_digest to the SHA-1 of FILE, or to the empty text.
mt32_hash() {
    local out name
    mt32_digest=''
    mt32_hash_tool || return 1
    out=$("${mt32_hash_cmd[@]}" -- "$1" 2>/dev/null </dev/null)
    mt32_hashes=$((mt32_hashes + 1))
    # A name with a backslash or line break is marked with a leading backslash.
    out=${out#\\}
    out=${out%%[!0-9a-f]*}
    if [ "${#out}" -ne 40 ]; then
        name=${1##*/}
        log "MT-32: Datei nicht lesbar (${#name} Zeichen)"
        return 1
    fi
    mt32_digest=$out
}

# Reads the files mt32_paths[INDEX] for each INDEX in one run of the tool, under its one time
# limit, into mt32_digest_at[INDEX]. The tool answers in the order asked, a line per file it
# could read; a file it gave no answer for (unreadable, or the limit struck) is read once more
# on its own, so that one bad file costs the others nothing.
mt32_hash_batch() {
    local out lines=() files=() i j=0 line want digest name
    for i; do
        files[${#files[@]}]=${mt32_paths[i]}
    done
    out=$("${mt32_hash_cmd[@]}" -- "${files[@]}" 2>/dev/null </dev/null)
    IFS=$'\n' read -r -d '' -a lines <<<"$out"
    for i; do
        line=${lines[j]:-}
        want=${mt32_paths[i]}
        case "$line" in
        \\*)
            line=${line#\\}
            want=${want//\\/\\\\}
            ;;
        esac
        digest=${line:0:40}
        case "$digest" in
        *[!0-9a-f]*) ;;
        *)
            if [ "${#digest}" -eq 40 ] && [ "${line:42}" = "$want" ]; then
                mt32_digest_at[i]=$digest
                mt32_hashes=$((mt32_hashes + 1))
                j=$((j + 1))
                continue
            fi
            ;;
        esac
        # What is no plain file by now is what held the run up: it is not opened again.
        if [ -f "${mt32_paths[i]}" ]; then
            mt32_hash "${mt32_paths[i]}" && mt32_digest_at[i]=$mt32_digest
        else
            name=${mt32_paths[i]##*/}
            log "MT-32: Eintrag übergangen, keine Datei (${#name} Zeichen)"
        fi
    done
}

# Reads the files of the indices in mt32_todo, in runs of a size that keeps each well inside
# the time limit and the command line short.
mt32_hash_all() {
    local at=0 count=${#mt32_todo[@]} batch=() bytes chars i size
    mt32_hash_tool || return 1
    while [ "$at" -lt "$count" ]; do
        batch=() bytes=0 chars=0
        while [ "$at" -lt "$count" ] && [ "${#batch[@]}" -lt 256 ]; do
            i=${mt32_todo[at]}
            size=${mt32_keys[i]%% *}
            if [ "${#batch[@]}" -gt 0 ] && { [ $((bytes + size)) -gt 16777216 ] ||
                [ $((chars + ${#mt32_paths[i]})) -gt 65536 ]; }; then
                break
            fi
            batch[${#batch[@]}]=$i
            bytes=$((bytes + size))
            chars=$((chars + ${#mt32_paths[i]} + 1))
            at=$((at + 1))
        done
        mt32_hash_batch "${batch[@]}"
    done
}

# The cache holds "SHA-1 TAB key TAB path" per file looked at last time, in the listing's
# order, so that a start with nothing changed reads no ROM; its first line names the pair
# presented then. It is looked up in that order, so the scan stays linear in the folder's size.
mt32_cache_pair=''
mt32_cache_text=''
mt32_cache_lines=()
mt32_cache_at=1
mt32_cache_new=''

mt32_load_cache() {
    local limit
    mt32_cache_pair='' mt32_cache_text='' mt32_cache_lines=() mt32_cache_at=1
    [ -f "$mt32_cache_file" ] && [ ! -L "$mt32_cache_file" ] && [ -O "$mt32_cache_file" ] || return 0
    # Room for a line per file with the longest path: a file of any size is no hold-up, and no
    # folder is too big for the cache.
    limit=$(((${#mt32_paths[@]} + 16) * 4300))
    # One program that reads in blocks beats a byte-wise read by far at this size.
    mt32_cache_text=$(head -c "$limit" -- "$mt32_cache_file" 2>/dev/null)$'\n'
    IFS=$'\n' read -r -d '' -a mt32_cache_lines <<<"$mt32_cache_text"
    mt32_cache_pair=${mt32_cache_lines[0]:-}
}

# Writes TEXT as the cache unless it holds that already (as read, so it is not read again).
mt32_keep_cache() {
    [ "$1" = "$mt32_cache_text" ] || write_file "$mt32_cache_file" "$1"
}

# Sets mt32_digest from the cache for KEY and PATH, or to the empty text. Looks a few lines
# past the last hit, and further only when the text holds the line at all: files removed
# since are passed over without a second look at every line.
mt32_cached() {
    local want=$'\t'"$1"$'\t'"$2" line j end=$((mt32_cache_at + 16)) count=${#mt32_cache_lines[@]}
    mt32_digest=''
    for ((j = mt32_cache_at; j < count; j++)); do
        if [ "$j" -ge "$end" ]; then
            case "$mt32_cache_text" in *"$want"$'\n'*) ;; *) return 1 ;; esac
            end=$count
        fi
        line=${mt32_cache_lines[j]}
        [ "${line:40}" = "$want" ] || continue
        mt32_digest=${line:0:40}
        case "$mt32_digest" in *[!0-9a-f]*) mt32_digest='' ;; esac
        mt32_cache_at=$((j + 1))
        [ -n "$mt32_digest" ]
        return
    done
    return 1
}

# Sets mt32_row to the table row of SIZE and DIGEST, or to -1.
mt32_lookup() {
    local size=$1 digest=$2 row
    mt32_row=-1
    case "$mt32_digests" in *" $digest "*) ;; *) return 1 ;; esac
    for ((row = 0; row < mt32_rows; row++)); do
        if [ "${mt32_size[row]}" = "$size" ] && [ "${mt32_sha1[row]}" = "$digest" ]; then
            mt32_row=$row
            return 0
        fi
    done
    return 1
}

# The path recognised as each table row (mt32_found[row]), the first in the listing's order.
mt32_found=()
mt32_unknown=0
mt32_halves=0

# Judges file INDEX by its DIGEST: recognised (mt32_found_at[row], the first in the listing's
# order), half a ROM, or unknown.
mt32_found_at=()
mt32_judge() {
    local name
    case "$mt32_digests" in
    *" $2 "*) ;;
    *)
        mt32_unknown=$((mt32_unknown + 1))
        return 0
        ;;
    esac
    if ! mt32_lookup "${mt32_keys[$1]%% *}" "$2"; then
        mt32_unknown=$((mt32_unknown + 1))
    elif [ "${mt32_role[mt32_row]}" = half ]; then
        name=${mt32_paths[$1]##*/}
        log "MT-32: halber ROM-Abzug übergangen, geteilte Abzüge werden nicht unterstützt" \
            "(${#name} Zeichen)"
        mt32_halves=$((mt32_halves + 1))
    elif [ -z "${mt32_found_at[mt32_row]:-}" ] || [ "$1" -lt "${mt32_found_at[mt32_row]}" ]; then
        mt32_found_at[mt32_row]=$1
    fi
}

mt32_todo=()
mt32_digest_at=()

mt32_identify() {
    local i key digest line row count=${#mt32_paths[@]} new=()
    mt32_found=() mt32_found_at=() mt32_unknown=0 mt32_halves=0 mt32_cache_new=''
    mt32_todo=() mt32_digest_at=()
    # What the cache knows is judged at once, in the listing's order; what is left is read in
    # one go afterwards. new[i] is the cache's line for file i.
    for ((i = 0; i < count; i++)); do
        key=${mt32_keys[i]:-}
        # The cache's next line, looked at here: a call per file costs more than the look. A
        # line the cache has is one of a size that was known, and its digest tells the rest.
        line=${mt32_cache_lines[mt32_cache_at]:-}
        if [ "${line:40}" = $'\t'"$key"$'\t'"${mt32_paths[i]}" ] && [ -n "$key" ]; then
            mt32_cache_at=$((mt32_cache_at + 1))
            digest=${line:0:40}
            case "$mt32_digests" in
            *" $digest "*)
                new[i]=$line
                mt32_judge "$i" "$digest"
                ;;
            *)
                case "$digest" in
                *[!0-9a-f]*) mt32_todo[${#mt32_todo[@]}]=$i ;;
                *)
                    new[i]=$line
                    mt32_unknown=$((mt32_unknown + 1))
                    ;;
                esac
                ;;
            esac
            continue
        else
            [ -n "$key" ] || continue
            case "$mt32_sizes" in
            *" ${key%% *} "*) ;;
            *)
                mt32_unknown=$((mt32_unknown + 1))
                continue
                ;;
            esac
            digest=-
            mt32_cached "$key" "${mt32_paths[i]}" && digest=$mt32_digest
        fi
        case "$digest" in
        *[!0-9a-f]*) mt32_todo[${#mt32_todo[@]}]=$i ;;
        *)
            new[i]="$digest"$'\t'"$key"$'\t'"${mt32_paths[i]}"
            mt32_judge "$i" "$digest"
            ;;
        esac
    done
    if [ "${#mt32_todo[@]}" -gt 0 ]; then
        mt32_hash_all
        for i in "${mt32_todo[@]}"; do
            digest=${mt32_digest_at[i]:-}
            [ -n "$digest" ] || continue
            new[i]="$digest"$'\t'"${mt32_keys[i]}"$'\t'"${mt32_paths[i]}"
            mt32_judge "$i" "$digest"
        done
    fi
    for ((row = 0; row < mt32_rows; row++)); do
        i=${mt32_found_at[row]:-}
        [ -z "$i" ] || mt32_found[row]=${mt32_paths[i]}
    done
    [ "$mt32_unknown" -eq 0 ] || log "MT-32: $mt32_unknown Dateien nicht erkannt"
    # One join: a text grown line by line is copied whole at every line.
    local IFS=$'\n'
    [ "${#new[@]}" -eq 0 ] || mt32_cache_new="${new[*]}"$'\n'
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
    mt32_load_table || return 1
    mt32_collect
    mt32_stat
    mt32_load_cache
    mt32_identify
    # No pair is an answer too.
    mt32_choose || return 0
}

# What the window's indicator shows, in mt32_state_file: one line, "vorhanden TAB model and
# version", or "unvollständig" or "fehlen" TAB the reason the start would give.
mt32_state_file="$data_dir/mt32.state"
mt32_state_text() {
    if [ "$mt32_pair" != none ]; then
        mt32_name "${mt32_family[mt32_control_row]}"
        printf 'vorhanden\t%s %s\n' "$mt32_label" "${mt32_version[mt32_control_row]}"
    elif [ "${#mt32_paths[@]}" -eq 0 ]; then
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
    mt32_keep_cache "$last"$'\n'"$mt32_cache_new"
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
    mt32_keep_cache "pair"$'\t'"$presented"$'\n'"$mt32_cache_new"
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
        mt32_warning=$(message de mt32_silent "$mt32_reason")
        mt32_warning_en=$(message en mt32_silent "$mt32_reason_en")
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
