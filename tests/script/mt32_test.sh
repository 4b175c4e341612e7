#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# The MT-32 ROMs: recognised by size and SHA-1 whatever their names, one pair presented under
# the names DOSBox-X opens, the user told when the music will be silent, the user's files left
# as they are, and a second start that reads no ROM.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

table="$res/script/mt32-roms.tsv"
roms="$data/mt32"
set_dir="$data/mt32-dosbox"
conf="$data/dosbox-x.conf"
err="$scratch/stderr"

# --- The shipped table ------------------------------------------------------------------------

shipped="$source_dir/resources/script/mt32-roms.tsv"
well_formed() {
    awk -F'\t' '
        /^#/ || /^$/ { next }
        NF != 5 || $1 !~ /^(mt32|cm32l)$/ || $2 !~ /^(control|pcm|half)$/ ||
            $3 !~ /^[0-9A-Za-z.-]+$/ || $4 !~ /^[1-9][0-9]*$/ ||
            length($5) != 40 || $5 ~ /[^0-9a-f]/ { bad = 1 }
        { rows++ }
        END { exit bad || rows == 0 }' "$1"
}
has_row() { # FAMILY ROLE SIZE [SHA-1]
    awk -F'\t' -v f="$1" -v r="$2" -v s="$3" -v d="${4:-}" '
        $1 == f && $2 == r && $4 == s && (d == "" || $5 == d) { found = 1 }
        END { exit !found }' "$shipped"
}
check "every row of the shipped table: family, role, version, size, SHA-1" well_formed "$shipped"
check "the shipped table knows the MT-32 PCM ROM (512 KiB)" has_row mt32 pcm 524288
check "the shipped table knows the CM-32L PCM ROM (1 MiB)" has_row cm32l pcm 1048576
check "the shipped table knows the MT-32 control ROM 1.07 (64 KiB)" \
    has_row mt32 control 65536 b083518fffb7f66b03c23b7eb4f868e62dc5a987
docs_rows() {
    sed -n '/^<!-- The rows of script\/mt32-roms.tsv/,/^<!-- end of the table -->/p' \
        "$source_dir/docs/mt32.md" | grep '^| [a-z]' | tail -n +2
}
table_rows() {
    awk -F'\t' '!/^#/ && NF { printf "| %s | %s | %s | %s | `%s` |\n", $1, $2, $3, $4, $5 }' \
        "$shipped"
}
docs_in_step() { [ -n "$(table_rows)" ] && [ "$(docs_rows)" = "$(table_rows)" ]; }
check "docs/mt32.md lists the shipped table's rows, in its order" docs_in_step
check "no SHA-1 stands twice in the shipped table" \
    [ -z "$(awk -F'\t' '!/^#/ && NF { print $5 }' "$shipped" | sort | uniq -d)" ]

# --- Small fake ROMs and a table of their own -------------------------------------------------

fakes="$scratch/fakes"
mkdir -p "$fakes"
fake() { # NAME CONTENT
    printf '%s' "$2" >"$fakes/$1"
}
fake mt32_ctrl_107 'control 1.07 of the MT-32'
fake mt32_ctrl_204 'control 2.04 of the MT-32, longer'
fake mt32_pcm 'the PCM samples of the MT-32'
fake cm32l_ctrl 'control 1.02 of the CM-32L'
fake cm32l_pcm 'the PCM samples of the CM-32L, longer'
fake half_a 'half A'
fake unknown 'the PCM samples of the MT-99'
row() { # FAMILY ROLE VERSION FAKE
    printf '%s\t%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$(wc -c <"$fakes/$4" | tr -d ' ')" \
        "$(sha1sum <"$fakes/$4" | cut -c1-40)"
}
{
    echo '# test table'
    row cm32l control 1.02 cm32l_ctrl
    row cm32l pcm CM-32L cm32l_pcm
    row mt32 control 1.07 mt32_ctrl_107
    row mt32 control 2.04 mt32_ctrl_204
    row mt32 pcm MT-32 mt32_pcm
    row mt32 half 1.07-a half_a
} >"$table"

# Every file the script has SHA-1 read is counted: the names after the --, however many a run
# is given.
count_bin="$scratch/count-bin"
hash_record="$scratch/hashes"
mkdir -p "$count_bin"
real_sha1sum=$(command -v sha1sum)
cat >"$count_bin/sha1sum" <<EOF
#!/bin/bash
names=no
for arg; do
    [ "\$names" = no ] || echo x >>"$hash_record"
    [ "\$arg" != -- ] || names=yes
done
exec "$real_sha1sum" "\$@"
EOF
chmod +x "$count_bin/sha1sum"
path_counting="$count_bin:$path_with_standin"
hashes() { [ -f "$hash_record" ] && wc -l <"$hash_record" | tr -d ' ' || echo 0; }

write_ini 'Variante=0' 'Aufl%F6sung=1' 'Darstellung=0' 'Shader=0' 'Soundausgabe=3' \
    'SoundausgabeZenit=0'

fill() { # ROM-FOLDER-NAME=FAKE ...
    local pair
    rm -rf -- "$roms"
    mkdir -p "$roms"
    for pair in "$@"; do
        mkdir -p "$(dirname -- "$roms/${pair%%=*}")"
        cp -- "$fakes/${pair#*=}" "$roms/${pair%%=*}"
    done
}
start() {
    rm -f -- "$hash_record"
    : >"$data/script.log"
    run_script "$path_counting" starten 2>"$err"
    started_rc=$?
    started=no
    listed && started=yes
    run_script "$path_counting" stoppen
}
game_started() { [ "$started_rc" -eq 0 ] && [ "$started" = yes ]; }
# What the user was told: through the one way the script reaches the user, and in the log.
told() { grep -qF -- "$1" "$err" "$data/script.log"; }
told_nothing_but_log() {
    ! grep -qF -- 'MT-32-Musik' "$err" && grep -qF -- 'Nicht gemeldet' "$data/script.log"
}
told_nothing() { ! grep -qF -- 'MT-32-Musik' "$err" "$data/script.log"; }
entries() { find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | sort | paste -sd' '; }
presents() { # PREFIX FAKE...: our folder holds exactly PREFIX's two names, with those contents
    [ -d "$set_dir" ] && [ ! -L "$set_dir" ] &&
        [ "$(entries "$set_dir")" = "${1}_CONTROL.ROM ${1}_PCM.ROM" ] &&
        cmp -s "$set_dir/${1}_CONTROL.ROM" "$fakes/$2" && cmp -s "$set_dir/${1}_PCM.ROM" "$fakes/$3"
}
presents_nothing() { [ -d "$set_dir" ] && [ -z "$(entries "$set_dir")" ]; }
conf_names() { # MODEL
    has_line "$conf" "mt32.romdir=$set_dir/" && has_line "$conf" "mt32.model=$1"
}

# folder contents | pair presented (prefix control pcm, or -) | model | what the user is told
cases=(
    "ctrl_mt32_1_07.rom=mt32_ctrl_107 PCM_MT32.ROM=mt32_pcm|MT32 mt32_ctrl_107 mt32_pcm|mt32|"
    "sub/MT32_CONTROL_1.07.ROM=mt32_ctrl_107 Mt32_Pcm.bin=mt32_pcm|MT32 mt32_ctrl_107 mt32_pcm|mt32|"
    "a=mt32_ctrl_204 b=mt32_ctrl_107 c=mt32_pcm|MT32 mt32_ctrl_107 mt32_pcm|mt32|"
    "x=mt32_ctrl_107 y=mt32_pcm z=cm32l_ctrl .w=cm32l_pcm|CM32L cm32l_ctrl cm32l_pcm|cm32l|"
    "ctrl.rom=mt32_ctrl_107|-|auto|Das PCM-ROM fehlt (zum Steuer-ROM MT-32 1.07)."
    "pcm.rom=cm32l_pcm|-|auto|Das Steuer-ROM fehlt (zum PCM-ROM CM-32L)."
    "c=mt32_ctrl_107 p=cm32l_pcm|-|auto|Steuer-ROM (MT-32 1.07) und PCM-ROM (CM-32L) gehören nicht zusammen."
    "MT32_PCM.ROM=unknown notes.txt=half_a2|-|auto|Die Dateien im ROM-Ordner wurden nicht als MT-32- oder CM-32L-ROMs erkannt."
    "ctrl_a.rom=half_a pcm.rom=mt32_pcm|-|auto|Das Steuer-ROM fehlt (zum PCM-ROM MT-32)."
    "ctrl_a.rom=half_a|-|auto|ROM-Abzüge in zwei Hälften werden nicht unterstützt."
    "|-|auto|Der ROM-Ordner enthält keine ROM-Dateien."
)
fake half_a2 'not a ROM at all'
for entry in "${cases[@]}"; do
    IFS='|' read -r contents pair model message <<<"$entry"
    # shellcheck disable=SC2086 # the contents are words
    fill $contents
    start
    what="[${contents:-empty folder}]"
    check "$what: the game starts" game_started
    if [ "$pair" = - ]; then
        check "$what: no pair is presented" presents_nothing
    else
        # shellcheck disable=SC2086 # prefix and the two fakes
        check "$what: the pair is presented as $pair" presents $pair
    fi
    check "$what: the configuration names our folder and model $model" conf_names "$model"
    if [ -n "$message" ]; then
        check "$what: the user is told '$message'" told "Die MT-32-Musik bleibt stumm: $message"
    else
        check "$what: the user is told nothing" told_nothing
        check "$what: the log names model and version" told "MT-32: "
    fi
done

# --- The user's files, the cost of a second start ---------------------------------------------

fill 'ctrl_mt32_1_07.rom=mt32_ctrl_107' 'PCM_MT32.ROM=mt32_pcm' 'readme.txt=half_a2'
ln -s "$fakes/mt32_pcm" "$roms/pcm-elsewhere.rom"
snapshot() { (cd "$roms" && ls -lAiR --time-style=full-iso && find . -type f -exec cksum {} +); }
before=$(snapshot)
start
check "the first start reads each file of a known size once" [ "$(hashes)" -eq 3 ]
check "the user's files are byte-identical and where they were" [ "$(snapshot)" = "$before" ]
start
check "a second start with nothing changed reads no file" [ "$(hashes)" -eq 0 ]
check "... and still presents the pair" presents MT32 mt32_ctrl_107 mt32_pcm
touch -d '2001-01-01 00:00' "$roms/ctrl_mt32_1_07.rom"
start
check "a changed file is read again, and only that" [ "$(hashes)" -eq 1 ]
printf 'garbage\tgarbage\n\n\t\t\t' >"$data/mt32-roms.cache"
start
check "a broken cache is read past" presents MT32 mt32_ctrl_107 mt32_pcm

run_script "$path_counting" _soundausgabe
rm -f -- "$hash_record"
run_script "$path_counting" _soundausgabe
check "a settings word reads no ROM" [ "$(hashes)" -eq 0 ]
check "... and names the pair's model" conf_names mt32

write_ini 'Variante=0' 'Soundausgabe=1'
rm -rf -- "$set_dir"
start
looked_at_nothing() { [ "$(hashes)" -eq 0 ] && [ ! -e "$set_dir" ]; }
check "another sound choice looks at no ROM" looked_at_nothing
write_ini 'Variante=0' 'Soundausgabe=3'

# Classic DOSBox, the last resort, has no MT-32 emulation: nothing to tell the user about ROMs.
fill 'ctrl.rom=mt32_ctrl_107'
: >"$data/script.log"
run_script "$path_classic" starten 2>"$err"
check "with classic DOSBox the missing PCM ROM is only logged" told_nothing_but_log
run_script "$path_classic" stoppen

# --- What else may lie in the folders ---------------------------------------------------------

fill 'pcm.rom=mt32_pcm'
mkfifo "$roms/control.rom"
mkdir -p "$scratch/elsewhere"
cp "$fakes/mt32_ctrl_107" "$scratch/elsewhere/ctrl.rom"
ln -s "$scratch/elsewhere" "$roms/linked-folder"
mkdir -p "$roms/sub/deeper"
cp "$fakes/mt32_ctrl_107" "$roms/sub/deeper/ctrl.rom"
start
check "a FIFO holds nothing up" game_started
check "neither a linked folder nor a second level of folders is entered" \
    told "Das Steuer-ROM fehlt (zum PCM-ROM MT-32)."

fill
cp "$fakes/mt32_ctrl_107" "$roms/ctrl"$'\n'".rom"
cp "$fakes/mt32_pcm" "$roms/\$(touch ran);\"'.rom"
cd -- "$scratch" || exit 1
start
check "a name with a line break is passed over" told "Das Steuer-ROM fehlt (zum PCM-ROM MT-32)."
check "a name is never run" [ ! -e "$scratch/ran" ]

fill 'ctrl.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
rm -rf -- "$set_dir"
mkdir -p "$scratch/planted"
echo keep >"$scratch/planted/MT32_CONTROL.ROM"
ln -s "$scratch/planted" "$set_dir"
start
check "a link planted as our folder is replaced, not written through" \
    presents MT32 mt32_ctrl_107 mt32_pcm
check "... and what it pointed at stays" file_is "$scratch/planted/MT32_CONTROL.ROM" $'keep\n'

# --- Our folder holds the user's files too ----------------------------------------------------

fill 'ctrl.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
rm -rf -- "$set_dir"
mkdir -p "$set_dir/own"
echo mine >"$set_dir/notes.txt"
echo mine >"$set_dir/own/more.txt"
start
check "files the user put into our folder stay" file_is "$set_dir/notes.txt" $'mine\n'
check "... and in its subfolders" file_is "$set_dir/own/more.txt" $'mine\n'
check "... beside the pair presented" cmp -s "$set_dir/MT32_CONTROL.ROM" "$fakes/mt32_ctrl_107"
fill 'x=cm32l_ctrl' 'y=cm32l_pcm'
start
check "... also when the pair changes" file_is "$set_dir/notes.txt" $'mine\n'
check "... which leaves no link of the old pair" [ ! -e "$set_dir/MT32_CONTROL.ROM" ]
rm -f -- "$set_dir/CM32L_PCM.ROM"
echo mine >"$set_dir/CM32L_PCM.ROM"
start
check "a file of the user's under a name DOSBox-X opens stays" \
    file_is "$set_dir/CM32L_PCM.ROM" $'mine\n'
check "... and the user is told" \
    told "liegen eigene Dateien unter den Namen, die DOSBox-X öffnet (CM32L_PCM.ROM)"
rm -rf -- "$set_dir"

# --- No read can hold the start up ------------------------------------------------------------

# A ROM that turns into a FIFO between the look at it and the read: this stat swaps it once it
# has told its size.
swap_bin="$scratch/swap-bin"
mkdir -p "$swap_bin"
# shellcheck disable=SC2016 # expanded by the stand-in
{
    printf '#!/bin/bash\n"%s" "$@"\nstatus=$?\n' "$(command -v stat)"
    printf 'for arg; do\n    case "$arg" in */swapped.rom) rm -f -- "$arg" && mkfifo -- "$arg" ;; esac\ndone\n'
    printf 'exit "$status"\n'
} >"$swap_bin/stat"
chmod +x "$swap_bin/stat"
fill 'swapped.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
rm -f -- "$data/mt32-roms.cache"
: >"$data/script.log"
PATH="$swap_bin:$path_with_standin" timeout 60 /bin/bash "$script" starten 2>"$err"
check "a ROM swapped for a FIFO before its read: starten returns" [ $? -ne 124 ]
check "... and the game starts" listed
run_script "$path_with_standin" stoppen
check "... telling the control ROM is missing" told "Das Steuer-ROM fehlt (zum PCM-ROM MT-32)."
check "... and the FIFO is passed over, not opened once more" \
    told "MT-32: Eintrag übergangen, keine Datei (11 Zeichen)"

# --- The scan is linear -----------------------------------------------------------------------

# Many files of a ROM's size: the second start reads none of them, and no cache limit makes it.
fill 'ctrl.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
for ((i = 0; i < 500; i++)); do
    cp "$fakes/mt32_ctrl_204" "$roms/same-size-$i.rom"
done
start
check "500 files of a ROM's size: the first start reads each once" [ "$(hashes)" -eq 502 ]
start
check "... the second start reads none" [ "$(hashes)" -eq 0 ]
check "... and presents the pair" presents MT32 mt32_ctrl_107 mt32_pcm
rm -f "$roms"/same-size-1*.rom
start
check "... nor does one after many were taken away" [ "$(hashes)" -eq 0 ]

# Names sha1sum writes back escaped, or that look like an option: all of them are read in one
# run, and the run's answer is matched to each, with no second read.
for name in 'back\slash.rom' '-c.rom' $' tab\there.rom '; do
    fill "$name=mt32_ctrl_107" 'sub\dir/pcm.rom=mt32_pcm'
    start
    check "a control ROM named '$name' and a PCM ROM below 'sub\\dir' are recognised" \
        presents MT32 mt32_ctrl_107 mt32_pcm
    check "... each read once" [ "$(hashes)" -eq 2 ]
done

# --- The window's check -----------------------------------------------------------------------

state_is() { file_is "$data/mt32.state" "$1"$'\n'; }
# folder contents | the state the window reads
state_cases=(
    "x=cm32l_ctrl y=cm32l_pcm|vorhanden"$'\t'"CM-32L 1.02"
    "a=mt32_ctrl_107 b=mt32_pcm z=cm32l_ctrl|vorhanden"$'\t'"MT-32 1.07"
    "ctrl.rom=mt32_ctrl_107|unvollständig"$'\t'"Das PCM-ROM fehlt (zum Steuer-ROM MT-32 1.07)."
    "MT32_PCM.ROM=unknown|unvollständig"$'\t'"Die Dateien im ROM-Ordner wurden nicht als MT-32- oder CM-32L-ROMs erkannt."
    "|fehlen"$'\t'"Der ROM-Ordner enthält keine ROM-Dateien."
)
for entry in "${state_cases[@]}"; do
    IFS='|' read -r contents state <<<"$entry"
    # shellcheck disable=SC2086 # the contents are words
    fill $contents
    rm -f -- "$hash_record" "$data/mt32.state"
    run_script "$path_counting" mt32_pruefen
    what="[${contents:-empty folder}] checked for the window"
    check "$what: the state is '$state'" state_is "$state"
    start
    check "$what: ... the same after a start" state_is "$state"
    check "$what: ... which read no file again" [ "$(hashes)" -eq 0 ]
    case "$state" in
    vorhanden*) ;;
    *)
        check "$what: ... and told the same reason" \
            told "Die MT-32-Musik bleibt stumm: ${state#*$'\t'}"
        # What the window told before the start is not told again after it.
        : >"$data/script.log"
        DERLASTOR_MT32_GEMELDET=${state#*$'\t'} run_script "$path_counting" starten 2>"$err"
        run_script "$path_counting" stoppen
        check "$what: ... told once only when the window told it first" \
            grep -qF 'Vom Fenster vor dem Start gemeldet: Die MT-32-Musik bleibt stumm' \
            "$data/script.log"
        check "$what: ... with no box of the script's own" lacks_text "$err" 'MT-32-Musik'
        ;;
    esac
done
fill 'ctrl.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
start
rm -f -- "$hash_record"
run_script "$path_counting" mt32_pruefen
check "a check with nothing changed reads no file" [ "$(hashes)" -eq 0 ]
check "... and leaves the pair presented" presents MT32 mt32_ctrl_107 mt32_pcm

# Hidden files that are no ROMs (a Finder's .DS_Store, ._ files) do not count: the folder holds
# no ROM files. A hidden ROM still counts (above).
fill '.DS_Store=half_a2' 'sub/._pcm=unknown'
rm -f -- "$hash_record" "$data/mt32.state"
run_script "$path_counting" mt32_pruefen
check "only hidden files that are no ROMs: the ROMs are missing" \
    state_is "fehlen"$'\t'"Der ROM-Ordner enthält keine ROM-Dateien."
start
check "... and a start says so" \
    told "Die MT-32-Musik bleibt stumm: Der ROM-Ordner enthält keine ROM-Dateien."

# A folder that cannot be listed: no ROMs for the start, and the reason says why.
rm -rf -- "$roms"
echo 'not a folder' >"$roms"
run_script "$path_counting" mt32_pruefen
check "a ROM folder that cannot be listed: the ROMs are missing, as it says" \
    state_is "fehlen"$'\t'"Der ROM-Ordner lässt sich nicht lesen."
start
check "... and a start says so" \
    told "Die MT-32-Musik bleibt stumm: Der ROM-Ordner lässt sich nicht lesen."
rm -f -- "$roms"

# A cache as an older script wrote it (the pair on its first line) is read as it is.
fill 'ctrl.rom=mt32_ctrl_107' 'pcm.rom=mt32_pcm'
start
{ tail -n 1 "$data/mt32-roms.cache" && sed '$d' "$data/mt32-roms.cache"; } >"$scratch/older"
mv -f -- "$scratch/older" "$data/mt32-roms.cache"
start
check "a cache with the pair on its first line: a start reads no file" [ "$(hashes)" -eq 0 ]
check "... and presents the pair" presents MT32 mt32_ctrl_107 mt32_pcm
check "no run leaves its scan folder behind" \
    [ -z "$(find "$data" -maxdepth 1 -name 'mt32-scan.*' -print -quit)" ]

# docs/mt32.md's states are the script's and the window's: each state word is one the script
# writes and the window reads, each accessible name one the window gives, and each reason one
# the script says.
doc_states() {
    sed -n '/^<!-- The states of mt32.state/,/^<!-- end of the states -->/p' \
        "$source_dir/docs/mt32.md" | grep '^| `'
}
state_words_match() {
    local word
    # shellcheck disable=SC2016 # backquotes of Markdown
    [ "$(doc_states | grep -o '^| `[^`]*`' | cut -c4- | tr -d '`' | paste -sd' ')" = \
        'vorhanden unvollständig fehlen' ] || return 1
    for word in vorhanden unvollständig fehlen; do
        grep -qF "printf '$word\\t" "$source_dir/resources/script/lib/mt32.sh" || return 1
        grep -rqF --include='*.cpp' "\"$word\"" "$source_dir/main_window" \
            "$source_dir/emulator_control" || return 1
    done
}
check "docs/mt32.md names the three states the script writes and the window reads" \
    state_words_match
accessible_names_match() {
    local name count=0
    while IFS= read -r name; do
        name=${name//CM-32L 1.02/%1}
        grep -qF "<source>$name</source>" \
            "$source_dir/resources/translations/derlastor_de.ts" || return 1
        count=$((count + 1))
    done < <(doc_states | awk -F' [|] ' '{ print $4 }' | sed 's/ |$//; s/^"//; s/"$//')
    [ "$count" -eq 3 ]
}
check "... with the accessible names the window gives" accessible_names_match
reasons_match() {
    local reason template templates=() count=0 known
    while IFS= read -r template; do
        templates[${#templates[@]}]=$template
    done < <(sed -n "s/^ *de\/mt32_[a-z_]*) echo '\(.*\)' ;;\$/\1/p" \
        "$source_dir/resources/script/lib/message_table.sh")
    while IFS= read -r reason; do
        known=no
        for template in "${templates[@]}"; do
            # shellcheck disable=SC2053 # the template, its parts as wildcards
            [[ $reason == ${template//%s/*} ]] && known=yes
        done
        [ "$known" = yes ] || return 1
        count=$((count + 1))
    done < <(sed -n '/^| the ROM folder holds/,/^$/p' "$source_dir/docs/mt32.md" |
        grep -o '| "[^"]*" |$' | sed 's/^| "//; s/" |$//')
    [ "$count" -ge 7 ]
}
check "docs/mt32.md's reasons are the script's own words" reasons_match

# --- The real DOSBox-X ------------------------------------------------------------------------

# It drops a key it does not take (or a value it does not know) for its default, so the
# configuration the script wrote is handed to it with an [autoexec] that reports both keys back.
readback() { # KEY FILE
    printf 'config -get "midi %s" > %s\r\n' "$1" "$2"
}
real_dosbox_x=$(command -v dosbox-x || true)
if [ -n "$real_dosbox_x" ]; then
    # A data folder with a space in its path, as on macOS.
    export XDG_DATA_HOME="$scratch/Application Support"
    data="$XDG_DATA_HOME/DerLastor" roms="$XDG_DATA_HOME/DerLastor/mt32"
    set_dir="$data/mt32-dosbox" conf="$data/dosbox-x.conf"
    mkdir -p "$data"
    fill 'x=cm32l_ctrl' 'y=cm32l_pcm'
    start
    drive="$scratch/drive"
    mkdir -p "$drive"
    {
        sed '/^\[autoexec\]/,$d' "$conf"
        printf '[autoexec]\nmount c "%s"\nc:\n' "$drive"
        readback mt32.romdir ROMDIR.TXT
        readback mt32.model MODEL.TXT
        printf 'exit\n'
    } >"$scratch/readback.conf"
    (cd "$scratch" && timeout 120 "$real_dosbox_x" -conf "$scratch/readback.conf" \
        >"$scratch/dosbox-x.out" 2>&1 </dev/null)
    check "DOSBox-X reads mt32.romdir back as our folder" \
        file_is "$drive/ROMDIR.TXT" "$set_dir/"$'\r\n'
    check "DOSBox-X reads mt32.model back as the pair's family" \
        file_is "$drive/MODEL.TXT" $'cm32l\r\n'
else
    echo "skip no dosbox-x on PATH: the keys are not read back by DOSBox-X"
fi

finish
