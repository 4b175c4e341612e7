#!/bin/bash
# shellcheck disable=SC2317 # helpers are called through check
# initial: folders, game files copied once, the user's files never replaced, SOUNDCFG refreshed.
. "$(dirname -- "${BASH_SOURCE[0]}")/lib.sh"

mkdir -p "$res/game/classic/SAVES"
printf 'level 1' >"$res/game/classic/SAVES/DEMO.SAV"

run_script "$path_bare" initial
for folder in mt32 classic zenit; do
    check "initial creates $folder/" [ -d "$data/$folder" ]
done
for edition in classic zenit; do
    for file in LASTOR.EXE LASTOR.CFG; do
        check "initial copies $edition/$file" cmp -s "$data/$edition/$file" \
            "$res/game/$edition/$file"
    done
    check "$edition/SOUNDCFG.EXE is the app's" cmp -s "$data/$edition/SOUNDCFG.EXE" "$res/game/SOUNDCFG.EXE"
done
check "initial copies nested game files" file_is "$data/classic/SAVES/DEMO.SAV" 'level 1'

printf 'ROLAND 330' >"$data/classic/LASTOR.CFG"
printf 'my save' >"$data/classic/SAVES/DEMO.SAV"
printf 'another save' >"$data/zenit/GAME1.SAV"
rm "$data/zenit/LASTOR.EXE"
printf '\xcd\x20 SOUNDCFG v2' >"$res/game/SOUNDCFG.EXE"
stamp_resources
run_script "$path_bare" initial
run_script "$path_bare" initial
check "initial twice leaves a changed LASTOR.CFG alone" file_is "$data/classic/LASTOR.CFG" 'ROLAND 330'
check "... and a changed save file" file_is "$data/classic/SAVES/DEMO.SAV" 'my save'
check "... and the user's own save file" file_is "$data/zenit/GAME1.SAV" 'another save'
check "a missing game file is copied again" cmp -s "$data/zenit/LASTOR.EXE" "$res/game/zenit/LASTOR.EXE"
for edition in classic zenit; do
    check "a newer SOUNDCFG.EXE replaces the old one in $edition/" \
        cmp -s "$data/$edition/SOUNDCFG.EXE" "$res/game/SOUNDCFG.EXE"
done
check "no temporary file is left behind" [ -z "$(find "$data" -name '*.tmp.*')" ]

rm "$data/zenit/LASTOR.CFG"
printf 'FM 388' >"$data/zenit/lastor.cfg"
run_script "$path_bare" initial
check "a user's file in other letter case counts as there" [ ! -e "$data/zenit/LASTOR.CFG" ]
check "... and is left alone" file_is "$data/zenit/lastor.cfg" 'FM 388'

rm -rf "$data/classic"
run_script "$path_bare" starten 2>/dev/null
check "starten brings back a game folder removed since initial" \
    cmp -s "$data/classic/LASTOR.EXE" "$res/game/classic/LASTOR.EXE"

printf 'keep' >"$data/mt32/MT32_CONTROL.ROM"
run_script "$path_bare" initial
check "initial leaves the ROM folder's files alone" file_is "$data/mt32/MT32_CONTROL.ROM" keep

# With nothing changed since, "initial" starts no program (a PATH without any: bash would say
# "command not found") and writes nothing.
write_ini 'Variante=0' 'Soundausgabe=1'
run_script "$path_bare" initial
mkdir -p "$scratch/no-programs"
: >"$scratch/before-quiet-initial"
PATH="$scratch/no-programs" /bin/bash "$script" initial 2>"$scratch/quiet.err"
check "an initial with nothing changed succeeds" [ $? -eq 0 ]
check "... starts no program" [ ! -s "$scratch/quiet.err" ]
check "... and writes nothing" \
    [ -z "$(find "$data" -newer "$scratch/before-quiet-initial" -print -quit)" ]

# What makes it do its work again, each seen by its effect. File times come in steps of a few
# milliseconds: each change waits until one made now is later than the state's time, as any
# change a user makes is.
past_the_state() {
    : >"$scratch/now"
    [ "$scratch/now" -nt "$data/initial.state" ]
}
wait_until 600 past_the_state
write_ini 'Variante=0' 'Soundausgabe=2'
run_script "$path_bare" initial
check "newer settings: the configuration follows them" has_line "$data/dosbox-x.conf" 'oplmode=opl2'
wait_until 600 past_the_state
printf 'not ours' >"$data/classic/SOUNDCFG.EXE"
run_script "$path_bare" initial
check "a changed SOUNDCFG.EXE in the data folder is the app's again" \
    cmp -s "$data/classic/SOUNDCFG.EXE" "$res/game/SOUNDCFG.EXE"
rm "$data/zenit/LASTOR.EXE"
run_script "$path_bare" initial
check "a game file removed since is copied again" [ -f "$data/zenit/LASTOR.EXE" ]
wait_until 600 past_the_state
printf 'LEVEL' >"$res/game/zenit/LEVEL.DAT"
stamp_resources
run_script "$path_bare" initial
check "a game file the app has gained is copied" file_is "$data/zenit/LEVEL.DAT" LEVEL
printf '1.1\n' >"$res/version"
touch -d '2000-01-01' "$res/game/SOUNDCFG.EXE"
printf '\xcd\x20 SOUNDCFG v3' >"$scratch/v3"
touch -d '2000-01-01' "$scratch/v3"
cp -p "$scratch/v3" "$res/game/SOUNDCFG.EXE"
stamp_resources
run_script "$path_bare" initial
check "another app version with old file times: SOUNDCFG.EXE follows it" \
    cmp -s "$data/zenit/SOUNDCFG.EXE" "$res/game/SOUNDCFG.EXE"

# Where a file of ours belongs, only ours counts: something else there with an old time, or a
# link, makes initial put the app's copy back.
shipped="$res/game/SOUNDCFG.EXE"
is_the_apps() { [ ! -L "$1" ] && cmp -s "$1" "$shipped"; }
printf '\xcd\x20 foreign' >"$scratch/foreign"
head -c "$(($(wc -c <"$shipped") - 1))" "$shipped" >"$scratch/shorter"
{ head -c "$(($(wc -c <"$shipped") - 1))" "$shipped"; printf X; } >"$scratch/same-size"
cp "$shipped" "$scratch/shipped-copy"
touch -d '2000-01-01' "$scratch/foreign" "$scratch/shorter" "$scratch/same-size" "$scratch/shipped-copy"
for kind in 'link to an old foreign file' 'link to a copy of ours' 'old foreign file' \
    'old file one byte short' 'old file of the same size'; do
    run_script "$path_bare" initial
    target="$data/classic/SOUNDCFG.EXE"
    rm -f -- "$target"
    case "$kind" in
    'link to an old foreign file') ln -s "$scratch/foreign" "$target" ;;
    'link to a copy of ours') ln -s "$scratch/shipped-copy" "$target" ;;
    'old foreign file') cp -p "$scratch/foreign" "$target" ;;
    'old file one byte short') cp -p "$scratch/shorter" "$target" ;;
    'old file of the same size') cp -p "$scratch/same-size" "$target" ;;
    esac
    run_script "$path_bare" initial
    check "$kind as SOUNDCFG.EXE: initial puts the app's back" is_the_apps "$target"
done
check "... and leaves what the links pointed at alone" \
    [ "$(od -An -tx1 "$scratch/foreign")" = " cd 20 20 66 6f 72 65 69 67 6e" ]
check "... both of them" cmp -s "$scratch/shipped-copy" "$shipped"

# Whatever stands in place of the state file, initial does its work and writes only there.
printf 'outside' >"$scratch/outside"
for kind in symlink fifo directory forged; do
    rm -rf "$data/initial.state" "$data/zenit/LASTOR.EXE"
    case "$kind" in
    symlink) ln -s "$scratch/outside" "$data/initial.state" ;;
    fifo) mkfifo "$data/initial.state" ;;
    directory) mkdir "$data/initial.state" ;;
    forged) printf 'Der Lastor initial 1\n%s\n1.1\np ../../../outside\n' "$res" >"$data/initial.state" ;;
    esac
    run_script "$path_bare" initial
    check "$kind as the state: initial still copies what is missing" [ -f "$data/zenit/LASTOR.EXE" ]
    check "... and leaves what it points at alone" file_is "$scratch/outside" outside
    if [ "$kind" = directory ]; then
        check "... and a folder there stays a folder" [ -d "$data/initial.state" ]
    fi
done

finish
