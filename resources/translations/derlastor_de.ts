<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="de">
<context>
    <name>About</name>
    <message>
        <source>Der Lastor</source>
        <translation>Der Lastor</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>Über</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unbekannt</translation>
    </message>
    <message>
        <source>Logo von Der Lastor</source>
        <translation>Logo von Der Lastor</translation>
    </message>
    <message>
        <source>Oberfläche: © %1 Das Der-Lastor-Team</source>
        <translation>Oberfläche: © %1 Das Der-Lastor-Team</translation>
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
        <translation>Die Installation ist unvollständig.</translation>
    </message>
    <message>
        <source>Das Steuerskript fehlt:
%1

Ohne es kann Der Lastor kein Spiel starten. Bitte installiere Der Lastor neu.</source>
        <translation>Das Steuerskript fehlt:
%1

Ohne es kann Der Lastor kein Spiel starten. Bitte installiere Der Lastor neu.</translation>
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
        <translation>Aufruf: %1 [OPTION]
Startet Der Lastor und Der Lastor Zenit in DOSBox-X.

  -h, --help     diese Hilfe zeigen und beenden
      --version  die Version zeigen und beenden
</translation>
    </message>
</context>
<context>
    <name>Einstellungen</name>
    <message>
        <source>Keine</source>
        <translation>Keine</translation>
    </message>
    <message>
        <source>FM-Synthese (Port 220)</source>
        <translation>FM-Synthese (Port 220)</translation>
    </message>
    <message>
        <source>FM-Synthese (Port 388)</source>
        <translation>FM-Synthese (Port 388)</translation>
    </message>
    <message>
        <source>Roland MT-32 (Port 330)</source>
        <translation>Roland MT-32 (Port 330)</translation>
    </message>
    <message>
        <source>Der Lastor (klassisch)</source>
        <translation>Der Lastor (klassisch)</translation>
    </message>
    <message>
        <source>Der Lastor Zenit</source>
        <translation>Der Lastor Zenit</translation>
    </message>
    <message>
        <source>Fenster</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Vollbild</translation>
    </message>
    <message>
        <source>Keiner</source>
        <translation>Keiner</translation>
    </message>
    <message>
        <source>Scharfe Pixel (sharp)</source>
        <translation>Scharfe Pixel (sharp)</translation>
    </message>
    <message>
        <source>%1 (zu groß, das Spiel erhält %2)</source>
        <translation>%1 (zu groß, das Spiel erhält %2)</translation>
    </message>
</context>
<context>
    <name>LetsMoveIt</name>
    <message>
        <source>Achtung!</source>
        <translation>Achtung!</translation>
    </message>
    <message>
        <source>Damit das Programm richtig funktioniert muss es in den Programme Ordner verschoben werden.</source>
        <translation>Damit das Programm richtig funktioniert muss es in den Programme Ordner verschoben werden.</translation>
    </message>
    <message>
        <source>Nein, beenden</source>
        <translation>Nein, beenden</translation>
    </message>
    <message>
        <source>Tue dies</source>
        <translation>Tue dies</translation>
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
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Über Der Lastor</source>
        <translation>&amp;Über Der Lastor</translation>
    </message>
</context>
<context>
    <name>ManualFile</name>
    <message>
        <source>Die Datei „%1“ fehlt in der Installation.</source>
        <translation>Die Datei „%1“ fehlt in der Installation.</translation>
    </message>
    <message>
        <source>Installieren Sie Der Lastor neu, um sie wiederzubekommen.</source>
        <translation>Installieren Sie Der Lastor neu, um sie wiederzubekommen.</translation>
    </message>
    <message>
        <source>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen PDF-Betrachter.</source>
        <translation>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen PDF-Betrachter.</translation>
    </message>
    <message>
        <source>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen Texteditor.</source>
        <translation>Installieren Sie ein Programm, das diese Art Datei anzeigt, zum Beispiel einen Texteditor.</translation>
    </message>
    <message>
        <source>Die Datei „%1“ ließ sich nicht öffnen.</source>
        <translation>Die Datei „%1“ ließ sich nicht öffnen.</translation>
    </message>
</context>
<context>
    <name>NoDisplay</name>
    <message>
        <source>%1: Kein Bildschirm: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt. Starten Sie Der Lastor in einer grafischen Sitzung.
</source>
        <translation>%1: Kein Bildschirm: Weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt. Starten Sie Der Lastor in einer grafischen Sitzung.
</translation>
    </message>
    <message>
        <source>%1: Kein Bildschirm: %2 ist nicht erreichbar. Starten Sie Der Lastor in einer grafischen Sitzung.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RomBadges</name>
    <message>
        <source>ROMs vorhanden</source>
        <translation>ROMs vorhanden</translation>
    </message>
    <message>
        <source>ROMs unvollständig</source>
        <translation>ROMs unvollständig</translation>
    </message>
    <message>
        <source>ROMs fehlen</source>
        <translation>ROMs fehlen</translation>
    </message>
</context>
<context>
    <name>SessionEndNotice</name>
    <message>
        <source>Das Spiel ist unerwartet beendet worden: Der Emulator ist abgestürzt (Signal %1).</source>
        <translation>Das Spiel ist unerwartet beendet worden: Der Emulator ist abgestürzt (Signal %1).</translation>
    </message>
    <message>
        <source>Das Spiel ist unerwartet beendet worden: Der Emulator hat sich mit dem Status %1 beendet.</source>
        <translation>Das Spiel ist unerwartet beendet worden: Der Emulator hat sich mit dem Status %1 beendet.</translation>
    </message>
    <message>
        <source>Starten Sie das Spiel noch einmal. Das Protokoll liegt in %1.</source>
        <translation>Starten Sie das Spiel noch einmal. Das Protokoll liegt in %1.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>Auf dem Datenträger ist kein Platz mehr</source>
        <translation>Auf dem Datenträger ist kein Platz mehr</translation>
    </message>
    <message>
        <source>Ihr Speicherplatz-Kontingent ist ausgeschöpft</source>
        <translation>Ihr Speicherplatz-Kontingent ist ausgeschöpft</translation>
    </message>
    <message>
        <source>Ihnen fehlt das Schreibrecht für die Datei oder ihren Ordner</source>
        <translation>Ihnen fehlt das Schreibrecht für die Datei oder ihren Ordner</translation>
    </message>
    <message>
        <source>Der Datenträger ist schreibgeschützt</source>
        <translation>Der Datenträger ist schreibgeschützt</translation>
    </message>
    <message>
        <source>Der Datenträger meldet einen Schreibfehler</source>
        <translation>Der Datenträger meldet einen Schreibfehler</translation>
    </message>
    <message>
        <source>Ein Teil ihres Pfades ist kein Ordner</source>
        <translation>Ein Teil ihres Pfades ist kein Ordner</translation>
    </message>
    <message>
        <source>Ihr Pfad ist zu lang</source>
        <translation>Ihr Pfad ist zu lang</translation>
    </message>
    <message>
        <source>Ihr Pfad führt im Kreis durch Verknüpfungen</source>
        <translation>Ihr Pfad führt im Kreis durch Verknüpfungen</translation>
    </message>
    <message>
        <source>Das System meldet Fehler %1 (%2)</source>
        <translation>Das System meldet Fehler %1 (%2)</translation>
    </message>
    <message>
        <source>Die Einstellungsdatei „%1“ kann nicht geschrieben werden: %2.</source>
        <translation>Die Einstellungsdatei „%1“ kann nicht geschrieben werden: %2.</translation>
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
        <translation>Das Spiel startet in DOSBox-X mit diesen Einstellungen.</translation>
    </message>
    <message>
        <source>DOSBox-X fehlt: Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen.</source>
        <translation>DOSBox-X fehlt: Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen.</translation>
    </message>
    <message>
        <source>Spiel</source>
        <translation>Spiel</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Soundausgabe der klassischen Edition</source>
        <translation>Soundausgabe der klassischen Edition</translation>
    </message>
    <message>
        <source>Soundausgabe der Zenit-Edition</source>
        <translation>Soundausgabe der Zenit-Edition</translation>
    </message>
    <message>
        <source>ROM-Ordner öffnen</source>
        <translation>ROM-Ordner öffnen</translation>
    </message>
    <message>
        <source>Öffnet den Ordner für die MT-32-ROM-Dateien</source>
        <translation>Öffnet den Ordner für die MT-32-ROM-Dateien</translation>
    </message>
    <message>
        <source>Handbuch</source>
        <translation>Handbuch</translation>
    </message>
    <message>
        <source>Öffnet das Handbuch der gewählten Edition</source>
        <translation>Öffnet das Handbuch der gewählten Edition</translation>
    </message>
    <message>
        <source>Spiel beenden</source>
        <translation>Spiel beenden</translation>
    </message>
    <message>
        <source>Beendet den laufenden Emulator</source>
        <translation>Beendet den laufenden Emulator</translation>
    </message>
    <message>
        <source>Spiel starten</source>
        <translation>Spiel starten</translation>
    </message>
    <message>
        <source>Startet das Spiel im Emulator</source>
        <translation>Startet das Spiel im Emulator</translation>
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
        <translation>&amp;Auflösung</translation>
    </message>
    <message>
        <source>S&amp;hader</source>
        <translation>S&amp;hader</translation>
    </message>
    <message>
        <source>S&amp;oundausgabe</source>
        <translation>S&amp;oundausgabe</translation>
    </message>
    <message>
        <source>MT-32-&amp;ROMs</source>
        <translation>MT-32-&amp;ROMs</translation>
    </message>
    <message>
        <source>MT-32-ROMs: vorhanden</source>
        <translation>MT-32-ROMs: vorhanden</translation>
    </message>
    <message>
        <source>MT-32-ROMs: fehlen</source>
        <translation>MT-32-ROMs: fehlen</translation>
    </message>
    <message>
        <source>Logo von Der Lastor</source>
        <translation>Logo von Der Lastor</translation>
    </message>
    <message>
        <source>Dar&amp;stellung</source>
        <translation>Dar&amp;stellung</translation>
    </message>
    <message>
        <source>Vollständiges ROM-Paar erkannt</source>
        <translation>Vollständiges ROM-Paar erkannt</translation>
    </message>
    <message>
        <source>MT-32-ROMs: unvollständig</source>
        <translation>MT-32-ROMs: unvollständig</translation>
    </message>
    <message>
        <source>Der ROM-Ordner enthält keine ROM-Dateien.</source>
        <translation>Der ROM-Ordner enthält keine ROM-Dateien.</translation>
    </message>
    <message>
        <source>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader.
Die MT-32-Musik geht an das MIDI-Gerät des Systems.
DOSBox-X gibt es ab Debian 13 als Paket dosbox-x, sonst als Flatpak von Flathub.</source>
        <translation>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader.
Die MT-32-Musik geht an das MIDI-Gerät des Systems.
DOSBox-X gibt es ab Debian 13 als Paket dosbox-x, sonst als Flatpak von Flathub.</translation>
    </message>
</context>
<context>
    <name>WindowBoxes</name>
    <message>
        <source>Wichtiger Hinweis</source>
        <translation>Wichtiger Hinweis</translation>
    </message>
    <message>
        <source>die Taste links neben der Rücktaste</source>
        <translation>die Taste links neben der Rücktaste</translation>
    </message>
    <message>
        <source>die Taste links davon</source>
        <translation>die Taste links davon</translation>
    </message>
    <message>
        <source>Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + %1 die Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + %2 wieder auf den Normalwert (6000) gesetzt zu werden.</source>
        <translation>Um schnell zum Einstiegsbildschirm von Lastor Zenit zu gelangen, mit F12 + %1 die Cycles signifikant erhöhen. Ist das Spiel dann geladen, können die Cycles mit F12 + %2 wieder auf den Normalwert (6000) gesetzt zu werden.</translation>
    </message>
    <message>
        <source>Diese Warnung nicht mehr anzeigen</source>
        <translation>Diese Warnung nicht mehr anzeigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Ihre Einstellungen können nicht gespeichert werden.</source>
        <translation>Ihre Einstellungen können nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Die Auswahl gilt nur, solange Der Lastor geöffnet ist, und erreicht das Spiel nicht.</source>
        <translation>Die Auswahl gilt nur, solange Der Lastor geöffnet ist, und erreicht das Spiel nicht.</translation>
    </message>
</context>
<context>
    <name>main_window::RomIndicator</name>
    <message>
        <source>Der ROM-Ordner „%1“ ließ sich nicht öffnen.</source>
        <translation>Der ROM-Ordner „%1“ ließ sich nicht öffnen.</translation>
    </message>
    <message>
        <source>Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner.</source>
        <translation>Installieren Sie einen Dateimanager, zum Beispiel Nautilus oder Dolphin, oder legen Sie die ROM-Dateien von Hand in diesen Ordner.</translation>
    </message>
    <message>
        <source>Vollständiges ROM-Paar erkannt: %1</source>
        <translation>Vollständiges ROM-Paar erkannt: %1</translation>
    </message>
    <message>
        <source>MT-32-ROMs: vorhanden (%1)</source>
        <translation>MT-32-ROMs: vorhanden (%1)</translation>
    </message>
    <message>
        <source>MT-32-ROMs: unvollständig</source>
        <translation>MT-32-ROMs: unvollständig</translation>
    </message>
    <message>
        <source>MT-32-ROMs: fehlen</source>
        <translation>MT-32-ROMs: fehlen</translation>
    </message>
</context>
<context>
    <name>main_window::ScriptNotice</name>
    <message>
        <source>Die Einstellungen werden noch gespeichert …</source>
        <translation>Die Einstellungen werden noch gespeichert …</translation>
    </message>
    <message>
        <source>Die Spieldateien werden noch eingerichtet …</source>
        <translation>Die Spieldateien werden noch eingerichtet …</translation>
    </message>
    <message>
        <source>Das Spiel wird noch beendet …</source>
        <translation>Das Spiel wird noch beendet …</translation>
    </message>
    <message>
        <source>Der Lastor wartet noch auf das Steuerskript …</source>
        <translation>Der Lastor wartet noch auf das Steuerskript …</translation>
    </message>
    <message>
        <source>Das Steuerskript antwortet seit %1 Sekunden nicht; vielleicht hängt der Datenträger mit Ihren Spieldaten. Der Lastor wartet weiter und lässt sich jederzeit beenden.</source>
        <translation>Das Steuerskript antwortet seit %1 Sekunden nicht; vielleicht hängt der Datenträger mit Ihren Spieldaten. Der Lastor wartet weiter und lässt sich jederzeit beenden.</translation>
    </message>
</context>
</TS>
