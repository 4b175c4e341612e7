<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>About</name>
    <message>
        <source>Der Lastor</source>
        <translation>Der Lastor</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Logo von Der Lastor</source>
        <translation>Der Lastor logo</translation>
    </message>
    <message>
        <source>Oberfläche: © %1 Das Der-Lastor-Team</source>
        <translation>Launcher: © %1 The Der Lastor Team</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Der Lastor</source>
        <translation>Der Lastor</translation>
    </message>
    <message>
        <source>Die Installation ist unvollständig.</source>
        <translation>The installation is incomplete.</translation>
    </message>
    <message>
        <source>Das Steuerskript fehlt:
%1

Ohne es kann Der Lastor kein Spiel starten. Bitte installiere Der Lastor neu.</source>
        <translation>The control script is missing:
%1

Without it Der Lastor cannot start a game. Please reinstall Der Lastor.</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Aufruf: %1 [OPTION]
Startet Der Lastor und Der Lastor Zenit in DOSBox-X.

  -h, --help     diese Hilfe zeigen und beenden
      --version  die Version zeigen und beenden
</source>
        <translation>Usage: %1 [OPTION]
Starts Der Lastor and Der Lastor Zenit in DOSBox-X.

  -h, --help     display this help and exit
      --version  output version information and exit
</translation>
    </message>
</context>
<context>
    <name>Einstellungen</name>
    <message>
        <source>Keine</source>
        <translation>None</translation>
    </message>
    <message>
        <source>FM-Synthese (Port 220)</source>
        <translation>FM synthesis (port 220)</translation>
    </message>
    <message>
        <source>FM-Synthese (Port 388)</source>
        <translation>FM synthesis (port 388)</translation>
    </message>
    <message>
        <source>Roland MT-32 (Port 330)</source>
        <translation>Roland MT-32 (port 330)</translation>
    </message>
    <message>
        <source>Der Lastor (klassisch)</source>
        <translation>Der Lastor (classic)</translation>
    </message>
    <message>
        <source>Der Lastor Zenit</source>
        <translation>Der Lastor Zenit</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Window</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>Keiner</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Scharfe Pixel (sharp)</source>
        <translation>Sharp pixels (sharp)</translation>
    </message>
    <message>
        <source>%1 (zu groß, das Spiel erhält %2)</source>
        <translation>%1 (too large, the game gets %2)</translation>
    </message>
</context>
<context>
    <name>LetsMoveIt</name>
    <message>
        <source>Achtung!</source>
        <translation>Attention!</translation>
    </message>
    <message>
        <source>Damit das Programm richtig funktioniert muss es in den Programme Ordner verschoben werden.</source>
        <translation>For the program to work properly it must be moved to the Applications folder.</translation>
    </message>
    <message>
        <source>Nein, beenden</source>
        <translation>No, quit</translation>
    </message>
    <message>
        <source>Tue dies</source>
        <translation>Do it</translation>
    </message>
</context>
<context>
    <name>MainFrame</name>
    <message>
        <source>&amp;Der Lastor</source>
        <translation>&amp;Der Lastor</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Über Der Lastor</source>
        <translation>&amp;About Der Lastor</translation>
    </message>
</context>
<context>
    <name>ManualFile</name>
    <message>
        <source>Die Datei „%1“ fehlt in der Installation.</source>
        <translation>The file “%1” is missing from the installation.</translation>
    </message>
    <message>
        <source>Installieren Sie Der Lastor neu, um sie wiederzubekommen.</source>
        <translation>Reinstall Der Lastor to get it back.</translation>
    </message>
    <message>
        <source>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen PDF-Betrachter.</source>
        <translation>Install a program that shows this kind of file, for example a PDF viewer.</translation>
    </message>
    <message>
        <source>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen Texteditor.</source>
        <translation>Install a program that shows this kind of file, for example a text editor.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ließ sich nicht öffnen.</source>
        <translation>The file “%1” could not be opened.</translation>
    </message>
</context>
<context>
    <name>NoDisplay</name>
    <message>
        <source>%1: Kein Bildschirm: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt. Starten Sie Der Lastor in einer grafischen Sitzung.
</source>
        <translation>%1: no display: neither DISPLAY nor WAYLAND_DISPLAY is set. Start Der Lastor in a graphical session.
</translation>
    </message>
    <message>
        <source>%1: Kein Bildschirm: %2 ist nicht erreichbar. Starten Sie Der Lastor in einer grafischen Sitzung.
</source>
        <translation>%1: no display: %2 cannot be reached. Start Der Lastor in a graphical session.
</translation>
    </message>
</context>
<context>
    <name>RomBadges</name>
    <message>
        <source>ROMs vorhanden</source>
        <translation>ROMs present</translation>
    </message>
    <message>
        <source>ROMs unvollständig</source>
        <translation>ROMs incomplete</translation>
    </message>
    <message>
        <source>ROMs fehlen</source>
        <translation>ROMs missing</translation>
    </message>
</context>
<context>
    <name>SessionEndNotice</name>
    <message>
        <source>Das Spiel ist unerwartet beendet worden: Der Emulator ist abgestürzt (Signal %1).</source>
        <translation>The game ended unexpectedly: the emulator crashed (signal %1).</translation>
    </message>
    <message>
        <source>Das Spiel ist unerwartet beendet worden: Der Emulator hat sich mit dem Status %1 beendet.</source>
        <translation>The game ended unexpectedly: the emulator ended with status %1.</translation>
    </message>
    <message>
        <source>Starten Sie das Spiel noch einmal. Das Protokoll liegt in %1.</source>
        <translation>Start the game once more. The log is in %1.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr</source>
        <translation>There is no space left on the drive</translation>
    </message>
    <message>
        <source>Ihr Speicherplatz-Kontingent ist ausgeschöpft</source>
        <translation>Your disk quota is used up</translation>
    </message>
    <message>
        <source>Ihnen fehlt das Schreibrecht für die Datei oder ihren Ordner</source>
        <translation>You lack write permission for the file or its folder</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt</source>
        <translation>The drive is read-only</translation>
    </message>
    <message>
        <source>Der Datenträger meldet einen Schreibfehler</source>
        <translation>The drive reports a write error</translation>
    </message>
    <message>
        <source>Ein Teil ihres Pfades ist kein Ordner</source>
        <translation>Part of its path is not a folder</translation>
    </message>
    <message>
        <source>Ihr Pfad ist zu lang</source>
        <translation>Its path is too long</translation>
    </message>
    <message>
        <source>Ihr Pfad führt im Kreis durch Verknüpfungen</source>
        <translation>Its path loops through links</translation>
    </message>
    <message>
        <source>Das System meldet Fehler %1 (%2)</source>
        <translation>The system reports error %1 (%2)</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei „%1“ kann nicht geschrieben werden: %2.</source>
        <translation>The settings file “%1” cannot be written: %2.</translation>
    </message>
</context>
<context>
    <name>ViewController</name>
    <message>
        <source>Der Lastor</source>
        <translation>Der Lastor</translation>
    </message>
    <message>
        <source>Das Spiel startet in DOSBox-X mit diesen Einstellungen.</source>
        <translation>The game starts in DOSBox-X with these settings.</translation>
    </message>
    <message>
        <source>DOSBox-X fehlt: Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen.</source>
        <translation>DOSBox-X is missing: please install DOSBox-X to play Der Lastor.</translation>
    </message>
    <message>
        <source>Spiel</source>
        <translation>Game</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Soundausgabe der klassischen Edition</source>
        <translation>Sound output of the classic edition</translation>
    </message>
    <message>
        <source>Soundausgabe der Zenit-Edition</source>
        <translation>Sound output of the Zenit edition</translation>
    </message>
    <message>
        <source>ROM-Ordner öffnen</source>
        <translation>Open ROM folder</translation>
    </message>
    <message>
        <source>Öffnet den Ordner für die MT-32-ROM-Dateien</source>
        <translation>Opens the folder for the MT-32 ROM files</translation>
    </message>
    <message>
        <source>Handbuch</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>Öffnet das Handbuch der gewählten Edition</source>
        <translation>Opens the manual of the chosen edition</translation>
    </message>
    <message>
        <source>Spiel beenden</source>
        <translation>Stop game</translation>
    </message>
    <message>
        <source>Beendet den laufenden Emulator</source>
        <translation>Stops the running emulator</translation>
    </message>
    <message>
        <source>Spiel starten</source>
        <translation>Start game</translation>
    </message>
    <message>
        <source>Startet das Spiel im Emulator</source>
        <translation>Starts the game in the emulator</translation>
    </message>
    <message>
        <source>&quot;Der Lastor&quot; macOS GUI</source>
        <translation>Der Lastor</translation>
    </message>
    <message>
        <source>&amp;Edition</source>
        <translation>&amp;Edition</translation>
    </message>
    <message>
        <source>&amp;Auflösung</source>
        <translation>&amp;Resolution</translation>
    </message>
    <message>
        <source>S&amp;hader</source>
        <translation>S&amp;hader</translation>
    </message>
    <message>
        <source>S&amp;oundausgabe</source>
        <translation>S&amp;ound output</translation>
    </message>
    <message>
        <source>MT-32-&amp;ROMs</source>
        <translation>&amp;MT-32 ROMs</translation>
    </message>
    <message>
        <source>MT-32-ROMs: vorhanden</source>
        <translation>MT-32 ROMs: present</translation>
    </message>
    <message>
        <source>MT-32-ROMs: fehlen</source>
        <translation>MT-32 ROMs: missing</translation>
    </message>
    <message>
        <source>Logo von Der Lastor</source>
        <translation>Der Lastor logo</translation>
    </message>
    <message>
        <source>Dar&amp;stellung</source>
        <translation>Dis&amp;play</translation>
    </message>
    <message>
        <source>Vollständiges ROM-Paar erkannt</source>
        <translation>Complete ROM pair recognised</translation>
    </message>
    <message>
        <source>MT-32-ROMs: unvollständig</source>
        <translation>MT-32 ROMs: incomplete</translation>
    </message>
    <message>
        <source>Der ROM-Ordner enthält keine ROM-Dateien.</source>
        <translation>The ROM folder holds no ROM files.</translation>
    </message>
    <message>
        <source>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader.
Die MT-32-Musik geht an das MIDI-Gerät des Systems.
DOSBox-X gibt es ab Debian 13 als Paket dosbox-x, sonst als Flatpak von Flathub.</source>
        <translation>DOSBox-X is missing: the game starts in classic DOSBox, without shader.
The MT-32 music goes to the system&apos;s MIDI device.
DOSBox-X comes as the package dosbox-x from Debian 13 on, else as a Flatpak from Flathub.</translation>
    </message>
</context>
<context>
    <name>WindowBoxes</name>
    <message>
        <source>Wichtiger Hinweis</source>
        <translation>Important note</translation>
    </message>
    <message>
        <source>die Taste links neben der Rücktaste</source>
        <translation>the key left of Backspace</translation>
    </message>
    <message>
        <source>die Taste links davon</source>
        <translation>the key left of that one</translation>
    </message>
    <message>
        <source>Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + %1 die Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + %2 wieder auf den Normalwert (6000) gesetzt zu werden.</source>
        <translation>To reach the title screen of Lastor Zenit quickly, raise the cycles considerably with F12 + %1. Once the game has loaded, F12 + %2 sets the cycles back to the normal value (6000).</translation>
    </message>
    <message>
        <source>Diese Warnung nicht mehr anzeigen</source>
        <translation>Do not show this warning again</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ihre Einstellungen können nicht gespeichert werden.</source>
        <translation>Your settings cannot be saved.</translation>
    </message>
    <message>
        <source>Die Auswahl gilt nur, solange Der Lastor geöffnet ist, und erreicht das Spiel nicht.</source>
        <translation>Your choices last only while Der Lastor is open, and do not reach the game.</translation>
    </message>
</context>
<context>
    <name>main_window::RomIndicator</name>
    <message>
        <source>Der ROM-Ordner „%1“ ließ sich nicht öffnen.</source>
        <translation>The ROM folder “%1” could not be opened.</translation>
    </message>
    <message>
        <source>Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner.</source>
        <translation>Install a file manager, for example Nautilus or Dolphin, or put the ROM files into this folder by hand.</translation>
    </message>
    <message>
        <source>Vollständiges ROM-Paar erkannt: %1</source>
        <translation>Complete ROM pair recognised: %1</translation>
    </message>
    <message>
        <source>MT-32-ROMs: vorhanden (%1)</source>
        <translation>MT-32 ROMs: present (%1)</translation>
    </message>
    <message>
        <source>MT-32-ROMs: unvollständig</source>
        <translation>MT-32 ROMs: incomplete</translation>
    </message>
    <message>
        <source>MT-32-ROMs: fehlen</source>
        <translation>MT-32 ROMs: missing</translation>
    </message>
</context>
<context>
    <name>main_window::ScriptNotice</name>
    <message>
        <source>Die Einstellungen werden noch gespeichert …</source>
        <translation>The settings are still being saved …</translation>
    </message>
    <message>
        <source>Die Spieldateien werden noch eingerichtet …</source>
        <translation>The game files are still being set up …</translation>
    </message>
    <message>
        <source>Das Spiel wird noch beendet …</source>
        <translation>The game is still being ended …</translation>
    </message>
    <message>
        <source>Der Lastor wartet noch auf das Steuerskript …</source>
        <translation>Der Lastor is still waiting for the control script …</translation>
    </message>
    <message>
        <source>Das Steuerskript antwortet seit %1 Sekunden nicht; vielleicht hängt der Datenträger mit Ihren Spieldaten. Der Lastor wartet weiter und lässt sich jederzeit beenden.</source>
        <translation>The control script has not answered for %1 seconds; perhaps the disk with your game data hangs. Der Lastor keeps waiting and can be quit at any time.</translation>
    </message>
</context>
</TS>
