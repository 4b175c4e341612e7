<?xml version='1.0' encoding='utf-8'?>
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
        <source>Oberfläche: © </source>
        <translation>Oberfläche: © </translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unbekannt</translation>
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
        <source>Über Der Lastor</source>
        <translation>Über Der Lastor</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Beenden</translation>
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
        <source>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader; die MT-32-Musik geht an das MIDI-Gerät des Systems.</source>
        <translation>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader; die MT-32-Musik geht an das MIDI-Gerät des Systems.</translation>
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
        <source>Edition</source>
        <translation>Edition</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Grafik</translation>
    </message>
    <message>
        <source>Auflösung</source>
        <translation>Auflösung</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Darstellung</translation>
    </message>
    <message>
        <source>Shader</source>
        <translation>Shader</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>Soundausgabe</source>
        <translation>Soundausgabe</translation>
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
        <source>MT-32-ROMs</source>
        <translation>MT-32-ROMs</translation>
    </message>
    <message>
        <source>Im ROM-Ordner liegen Dateien.</source>
        <translation>Im ROM-Ordner liegen Dateien.</translation>
    </message>
    <message>
        <source>Der ROM-Ordner ist leer.</source>
        <translation>Der ROM-Ordner ist leer.</translation>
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
        <source>"Der Lastor" macOS GUI</source>
        <translation>Der Lastor</translation>
    </message>
</context>
</TS>
