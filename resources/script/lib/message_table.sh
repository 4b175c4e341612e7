# shellcheck shell=bash
# The messages to the player by key, German and English: printf templates with %s for their
# parts. Loaded by `message` (messages.sh) when a run first needs one, since most runs need none.
# Needs nothing. Defines: message_template.

# message_template LANGUAGE KEY: the template, nothing for an unknown key.
message_template() {
    case "$1/$2" in
    de/data_dir) echo 'Der Datenordner %s lässt sich nicht anlegen.' ;;
    en/data_dir) echo 'The data folder %s cannot be created.' ;;
    de/settings_not_written) echo 'Die Einstellungen für das Spiel ließen sich nicht schreiben: %s' ;;
    en/settings_not_written) echo 'The settings for the game could not be written: %s' ;;
    de/setting_not_written) echo 'Ihre Auswahl ist gespeichert, aber die Einstellungen für das Spiel ließen sich nicht schreiben: %s Beim Spielstart wird es noch einmal versucht.' ;;
    en/setting_not_written) echo 'Your choice is saved, but the settings for the game could not be written: %s It will be tried again when the game starts.' ;;
    de/game_not_copied) echo 'Das Spiel wurde nicht gestartet: Die Spieldateien ließen sich nicht nach %s kopieren.%s Prüfen Sie, ob der Ordner beschreibbar ist und der Datenträger Platz hat. Einzelheiten stehen in %s' ;;
    en/game_not_copied) echo 'The game was not started: the game files could not be copied to %s.%s Check that the folder is writable and the disk has room. Details are in %s' ;;
    de/not_started) echo 'Das Spiel wurde nicht gestartet: %s' ;;
    en/not_started) echo 'The game was not started: %s' ;;
    de/no_emulator) echo 'DOSBox-X wurde nicht gefunden. Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen.' ;;
    en/no_emulator) echo 'DOSBox-X was not found. Please install DOSBox-X to play Der Lastor.' ;;
    de/classic_lacks) echo 'DOSBox-X wurde nicht gefunden, das Spiel startet im klassischen DOSBox. Dort gibt es %s. Installieren Sie DOSBox-X für alle gewählten Einstellungen: ab Debian 13 das Paket dosbox-x, sonst das Flatpak com.dosbox_x.DOSBox-X von Flathub.' ;;
    en/classic_lacks) echo 'DOSBox-X was not found, the game starts in classic DOSBox. It has %s. Install DOSBox-X for all the chosen settings: from Debian 13 on the package dosbox-x, else the Flatpak com.dosbox_x.DOSBox-X from Flathub.' ;;
    de/lacks_shader) echo 'keinen Shader' ;;
    en/lacks_shader) echo 'no shader' ;;
    de/lacks_mt32) echo 'keine MT-32-Emulation, die Musik geht an das MIDI-Gerät des Systems' ;;
    en/lacks_mt32) echo "no MT-32 emulation, the music goes to the system's MIDI device" ;;
    de/lacks_both) echo 'keinen Shader und keine MT-32-Emulation, die Musik geht an das MIDI-Gerät des Systems' ;;
    en/lacks_both) echo "no shader and no MT-32 emulation, the music goes to the system's MIDI device" ;;
    de/pid_not_kept) echo 'Das Spiel wurde beendet, weil sich seine Prozessnummer nicht speichern ließ: %s' ;;
    en/pid_not_kept) echo 'The game was ended because its process number could not be saved: %s' ;;
    de/ended_at_once) echo 'Das Spiel wurde nicht gestartet: Der Emulator hat sich gleich nach dem Start wieder beendet. Starten Sie das Spiel noch einmal; geht es wieder nicht, installieren Sie DOSBox-X neu. Einzelheiten stehen in %s' ;;
    en/ended_at_once) echo 'The game was not started: the emulator ended right after it started. Start the game once more; if that fails too, reinstall DOSBox-X. Details are in %s' ;;
    de/no_xwayland) echo 'Das Spiel wurde nicht gestartet: DOSBox-X läuft unter Wayland nur über XWayland, und XWayland fehlt. Installieren Sie XWayland (das Paket xwayland) und melden Sie sich neu an. Einzelheiten stehen in %s' ;;
    en/no_xwayland) echo 'The game was not started: under Wayland DOSBox-X runs only through XWayland, and XWayland is missing. Install XWayland (the package xwayland) and log in again. Details are in %s' ;;
    de/is_folder) echo '%s ist ein Ordner.' ;;
    en/is_folder) echo '%s is a folder.' ;;
    de/not_plain_file) echo '%s ist keine gewöhnliche Datei.' ;;
    en/not_plain_file) echo '%s is not a plain file.' ;;
    de/folder_read_only) echo 'Der Ordner %s ist schreibgeschützt.' ;;
    en/folder_read_only) echo 'The folder %s is read-only.' ;;
    de/no_file_in) echo 'In %s lässt sich keine Datei anlegen (ist der Datenträger voll?).' ;;
    en/no_file_in) echo 'No file can be created in %s (is the disk full?).' ;;
    de/not_writable) echo '%s lässt sich nicht schreiben (ist der Datenträger voll?).' ;;
    en/not_writable) echo '%s cannot be written (is the disk full?).' ;;
    de/not_copied) echo '%s lässt sich nicht kopieren (ist der Datenträger voll?).' ;;
    en/not_copied) echo '%s cannot be copied (is the disk full?).' ;;
    de/link_foreign) echo '%s gehört jemand anderem; der Datenordner %s ist so nicht zu erreichen.' ;;
    en/link_foreign) echo '%s belongs to someone else; the data folder %s cannot be reached that way.' ;;
    de/data_unreachable) echo 'Der Datenordner %s ist für den Emulator nicht zu erreichen.' ;;
    en/data_unreachable) echo 'The emulator cannot reach the data folder %s.' ;;
    de/data_dir_open) echo 'Andere Benutzer dürfen im Datenordner %s schreiben und so bestimmen, was beim Spielstart läuft. Der Ordner wird deshalb nicht verwendet und das Spiel nicht gestartet. Erlauben Sie das Schreiben darin nur sich selbst (zum Beispiel mit „chmod 700“ für den Ordner).' ;;
    en/data_dir_open) echo 'Other users can write to the data folder %s and so decide what runs when the game starts. The folder is therefore not used and the game is not started. Allow only yourself to write to it (for example with "chmod 700" on the folder).' ;;
    de/data_dir_foreign) echo 'Der Datenordner %s gehört einem anderen Benutzer. Er wird deshalb nicht verwendet und das Spiel nicht gestartet.' ;;
    en/data_dir_foreign) echo 'The data folder %s belongs to another user. It is therefore not used and the game is not started.' ;;
    de/game_dir) echo 'Der Ordner %s lässt sich nicht anlegen.' ;;
    en/game_dir) echo 'The folder %s cannot be created.' ;;
    de/mt32_mismatch) echo 'Steuer-ROM (%s) und PCM-ROM (%s) gehören nicht zusammen.' ;;
    en/mt32_mismatch) echo 'The control ROM (%s) and the PCM ROM (%s) do not belong together.' ;;
    de/mt32_no_pcm) echo 'Das PCM-ROM fehlt (zum Steuer-ROM %s).' ;;
    en/mt32_no_pcm) echo 'The PCM ROM is missing (for the control ROM %s).' ;;
    de/mt32_no_control) echo 'Das Steuer-ROM fehlt (zum PCM-ROM %s).' ;;
    en/mt32_no_control) echo 'The control ROM is missing (for the PCM ROM %s).' ;;
    de/mt32_halves) echo 'ROM-Abzüge in zwei Hälften werden nicht unterstützt.' ;;
    en/mt32_halves) echo 'ROM dumps in two halves are not supported.' ;;
    de/mt32_unknown) echo 'Die Dateien im ROM-Ordner wurden nicht als MT-32- oder CM-32L-ROMs erkannt.' ;;
    en/mt32_unknown) echo 'The files in the ROM folder were not recognised as MT-32 or CM-32L ROMs.' ;;
    de/mt32_unreadable) echo 'Der ROM-Ordner lässt sich nicht lesen.' ;;
    en/mt32_unreadable) echo 'The ROM folder cannot be read.' ;;
    de/mt32_none) echo 'Der ROM-Ordner enthält keine ROM-Dateien.' ;;
    en/mt32_none) echo 'The ROM folder holds no ROM files.' ;;
    de/mt32_in_the_way) echo 'Die MT-32-Musik bleibt stumm: In %s liegen eigene Dateien unter den Namen, die DOSBox-X öffnet (%s). Verschieben Sie sie in den ROM-Ordner %s.' ;;
    en/mt32_in_the_way) echo 'The MT-32 music stays silent: %s holds files of your own under the names DOSBox-X opens (%s). Move them into the ROM folder %s.' ;;
    de/mt32_folder_failed) echo 'Die MT-32-Musik bleibt stumm: Der Ordner für die ROMs konnte nicht angelegt werden.' ;;
    en/mt32_folder_failed) echo 'The MT-32 music stays silent: the folder for the ROMs could not be created.' ;;
    de/mt32_silent) echo 'Die MT-32-Musik bleibt stumm: %s' ;;
    en/mt32_silent) echo 'The MT-32 music stays silent: %s' ;;
    de/mt32_silent_todo) echo 'Das Spiel startet trotzdem. Legen Sie ein Steuer-ROM und das passende PCM-ROM in den ROM-Ordner.' ;;
    en/mt32_silent_todo) echo 'The game starts anyway. Put a control ROM and the matching PCM ROM into the ROM folder.' ;;
    esac
}
