# shellcheck shell=bash
# config.dat and the emulator configurations, from the settings.
# Needs: settings.sh (read_all_settings and what it sets), paths.sh (data_dir, conf_file,
# classic_conf_file, mt32_set_dir, mount_base_dir), files.sh (make_dir, write_file),
# messages.sh (log, failure), script.command's load (screen.sh). Defines: write_generated_files.

# conf_add FORMAT [ARG...]: appends to conf_text, the configuration being made (built in the
# script itself: a command substitution would start a subshell).
conf_add() {
    local part
    # shellcheck disable=SC2059 # the formats are the literal ones below
    printf -v part -- "$@"
    conf_text=$conf_text$part
}

autoexec_section() {
    conf_add '[autoexec]\n@echo off\nmount c "%s"\nc:\nSOUNDCFG.EXE\nLASTOR.EXE\nexit\n' \
        "$mount_base/$edition"
}

# Sound devices per choice: 0 none, 1 Sound Blaster with its FM at 220, 2 a bare FM chip at 388,
# 3 an MPU-401 at 330.
sound_sections() {
    local flavour=$1
    case "$sound" in
    1) conf_add '[sblaster]\nsbtype=sb16\nsbbase=220\nirq=7\ndma=1\nhdma=5\noplmode=auto\n' ;;
    2) conf_add '[sblaster]\nsbtype=none\noplmode=opl2\n' ;;
    *) conf_add '[sblaster]\nsbtype=none\noplmode=none\n' ;;
    esac
    case "$sound" in
    3)
        if [ "$flavour" = x ]; then
            conf_add '[midi]\nmpu401=intelligent\nmpubase=330\nmididevice=mt32\n'
            mt32_midi_keys
        else
            conf_add '[midi]\nmpu401=intelligent\nmididevice=default\n'
        fi
        ;;
    *)
        conf_add '[midi]\nmpu401=none\n'
        # Without it DOSBox-X still tries ALSA, a TiMidity server, fluidsynth and the MT-32 at
        # every start.
        if [ "$flavour" = x ]; then
            conf_add 'mididevice=none\n'
        fi
        ;;
    esac
}

# The [midi] keys for the MT-32: our folder (below the data folder as the configuration names
# it, mount_base where that is set), and the model of the pair in it (DOSBox-X's own search
# when there is none). Cheap, so that every settings word can write them.
mt32_midi_keys() {
    local model=auto
    if [ -f "$mt32_set_dir/CM32L_CONTROL.ROM" ]; then
        model=cm32l
    elif [ -f "$mt32_set_dir/MT32_CONTROL.ROM" ]; then
        model=mt32
    fi
    conf_add 'mt32.romdir=%s/%s/\nmt32.model=%s\n' "${mount_base:-$data_dir}" "$mt32_set_name" \
        "$model"
}

# The game's normal speed, and the steps of the emulators' speed keys: one step up makes
# loading fast, one step down from there is the normal speed again. DOSBox-X's keys are its
# host key F12 with the second key right of 0 (up; ´ on a German keyboard) and with the key
# right of 0 (down; ß), classic DOSBox's Ctrl+F12 (up) and Ctrl+F11 (down).
speed_sections() {
    conf_add '[cpu]\ncycles=fixed 6000\ncycleup=54000\ncycledown=54000\n'
}

# render_section FLAVOUR: the whole [render] section, since a key that lands in another
# section is dropped without a word. aspect keeps the 4:3 picture in full screen, with black
# bars beside it; classic DOSBox has no glshader.
render_section() {
    conf_add '[render]\naspect=true\n'
    if [ "$1" = x ]; then
        conf_add 'glshader=%s\n' "$glshader"
    fi
}

# emulator_window: the chosen window size, or where it does not fit the screen the launcher
# says is available (screen.sh), the largest 4:3 size that fits with room for the window's
# frame and the emulator's menu bar. The choice itself stays as it is.
fit_window_size() {
    local steps
    emulator_window=$window_size
    load screen
    window_fits "$window_size" && return 0
    steps=$((room_w / 4))
    [ $((room_h / 3)) -lt "$steps" ] && steps=$((room_h / 3))
    [ "$steps" -lt 80 ] && steps=80
    emulator_window="$((steps * 4))x$((steps * 3))"
    log "Fenstergröße $window_size passt nicht auf den Bildschirm ($DERLASTOR_SCREEN)," \
        "der Emulator erhält $emulator_window"
}

# DOSBox-X: windowresolution and glshader only take effect with OpenGL output. fastbioslogo
# skips the BIOS screen's one-second pause; without a data rate limit the mounted game folder
# reads at the host's speed rather than a hard disk's of the time.
dosbox_x_conf() {
    conf_add '[sdl]\nfullscreen=%s\nfullresolution=desktop\nwindowresolution=%s\noutput=opengl\n' \
        "$fullscreen" "$emulator_window"
    conf_add '[dosbox]\nquit warning=false\nworking directory option=noprompt\nstartbanner=false\n'
    conf_add 'fastbioslogo=true\n'
    conf_add '[dos]\nhard drive data rate limit=0\n'
    speed_sections
    render_section x
    sound_sections x
    autoexec_section
}

# Classic DOSBox complains about every key it does not know, so this flavour keeps to its own.
dosbox_conf() {
    conf_add '[sdl]\nfullscreen=%s\nfullresolution=desktop\nwindowresolution=%s\noutput=opengl\n' \
        "$fullscreen" "$emulator_window"
    speed_sections
    render_section classic
    sound_sections classic
    autoexec_section
}

# keep_first: keeps write_failure as the first failure of write_generated_files (in its first
# and first_en) unless one is kept already.
keep_first() {
    [ -n "$first" ] && return 0
    first=$write_failure first_en=$write_failure_en
}

# Writes all it can; write_failure tells the first failure.
write_generated_files() {
    local first='' first_en=''
    read_all_settings
    if ! make_dir "$game_dir"; then
        failure game_dir "$game_dir"
        log "Konnte $game_dir nicht anlegen"
        return 1
    fi
    write_file "$game_dir/config.dat" "$Variante$sound"$'\r\n' || keep_first
    fit_window_size
    if mount_base_dir; then
        conf_text=''
        dosbox_x_conf
        write_file "$conf_file" "$conf_text" || keep_first
        conf_text=''
        dosbox_conf
        write_file "$classic_conf_file" "$conf_text" || keep_first
    else
        keep_first
    fi
    write_failure=$first write_failure_en=$first_en
    [ -z "$first" ]
}
