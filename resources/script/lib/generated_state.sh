# shellcheck shell=bash
# What the generated files (config.dat and the two configurations) were last written from,
# kept in generated.state, so that a "starten" with nothing changed since neither reads the
# settings through nor works the configurations out again: the settings words and "initial"
# have written them already.
# Needs: paths.sh (data_dir, res_dir, settings_file, conf_file, classic_conf_file,
# mount_base_dir), files.sh (open_plain, begin_write, end_write, read_app_version),
# messages.sh (log), script.command's load (screen.sh). Defines: generated_is_current (which
# sets Variante, edition, sound, glshader and game_dir from the state), remember_generated.

# The state holds the app's place and version, the mount path the configurations name, the
# choices "starten" needs and the window size, which the screen must still take (screen.sh),
# then the settings file's text, which must be the file's text now. It is written only by a
# run that wrote every file and had nothing to log about the settings or the window size,
# since a start from the state would not say it again; never with the MT-32, whose ROMs each
# start looks at.
generated_state="$data_dir/generated.state"
generated_format="Der Lastor generated 2"
# Neither file is read further than this: one longer is not ours.
generated_limit=65536

generated_head() {
    generated_head_text=$generated_format$'\n'$res_dir$'\n'$app_version$'\n'$mount_base$'\n'
}

# read_whole FILE VAR: FILE's text, when it is a plain file within the limit and holds no NUL.
read_whole() {
    local whole_text=''
    open_plain "$1" || return 1
    if IFS= read -r -d '' -n "$generated_limit" whole_text <&6; then
        exec 6<&-
        return 1
    fi
    exec 6<&-
    printf -v "$2" '%s' "$whole_text"
}

generated_is_current() {
    local state text rest choices file variant kind digit shader size
    read_app_version && mount_base_dir || return 1
    read_whole "$generated_state" state && read_whole "$settings_file" text || return 1
    generated_head
    case "$state" in
    "$generated_head_text"*) ;;
    *) return 1 ;;
    esac
    rest=${state#"$generated_head_text"}
    choices=${rest%%$'\n'*}
    [ "${rest#"$choices"$'\n'}" = "$text" ] || return 1
    # The edition, its sound, the shader and the window size, which the screen must still take.
    variant=${choices%% *} rest=${choices#* }
    kind=${rest%% *} rest=${rest#* }
    digit=${rest%% *} rest=${rest#* }
    shader=${rest%% *} size=${rest#* }
    case "$variant/$kind/$digit/$shader" in
    [01]/classic/[012]/none | [01]/classic/[012]/sharp | 2/zenit/[012]/none | 2/zenit/[012]/sharp) ;;
    *) return 1 ;;
    esac
    case "$size" in
    *[!0-9x]* | *x*x* | x* | *x) return 1 ;;
    *x*) ;;
    *) return 1 ;;
    esac
    load screen
    window_fits "$size" || return 1
    Variante=$variant edition=$kind sound=$digit glshader=$shader
    game_dir="$data_dir/$edition"
    # What was written since (by hand, or by a run that failed half-way) is not what it says.
    for file in "$game_dir/config.dat" "$conf_file" "$classic_conf_file"; do
        [ -f "$file" ] && [ ! -L "$file" ] && ! [ "$file" -nt "$generated_state" ] || return 1
    done
}

# After write_generated_files wrote every file. Written anew each time, so that its time is
# not older than the files it speaks for.
remember_generated() {
    [ "$settings_quiet" = yes ] && [ -n "$settings_text" ] && [ "$sound" != 3 ] &&
        [ "$emulator_window" = "$window_size" ] && read_app_version || return 0
    generated_head
    begin_write "$generated_state" && end_write "$generated_state" \
        "$generated_head_text$Variante $edition $sound $glshader $window_size"$'\n'"$settings_text"
}
