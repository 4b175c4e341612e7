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

finish
