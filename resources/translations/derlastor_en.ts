<?xml version='1.0' encoding='utf-8'?>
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
        <source>Oberfläche: © </source>
        <translation>Launcher: © </translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>unbekannt</source>
        <translation>unknown</translation>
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
        <source>Über Der Lastor</source>
        <translation>About Der Lastor</translation>
    </message>
    <message>
        <source>Beenden</source>
        <translation>Quit</translation>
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
        <source>DOSBox-X fehlt: Das Spiel startet im klassischen DOSBox, ohne Shader; die MT-32-Musik geht an das MIDI-Gerät des Systems.</source>
        <translation>DOSBox-X is missing: the game starts in classic DOSBox, without shader; the MT-32 music goes to the system&apos;s MIDI device.</translation>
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
        <source>Edition</source>
        <translation>Edition</translation>
    </message>
    <message>
        <source>Grafik</source>
        <translation>Graphics</translation>
    </message>
    <message>
        <source>Auflösung</source>
        <translation>Resolution</translation>
    </message>
    <message>
        <source>Darstellung</source>
        <translation>Display mode</translation>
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
        <translation>Sound output</translation>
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
        <source>MT-32-ROMs</source>
        <translation>MT-32 ROMs</translation>
    </message>
    <message>
        <source>Im ROM-Ordner liegen Dateien.</source>
        <translation>The ROM folder holds files.</translation>
    </message>
    <message>
        <source>Der ROM-Ordner ist leer.</source>
        <translation>The ROM folder is empty.</translation>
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
        <source>"Der Lastor" macOS GUI</source>
        <translation>Der Lastor</translation>
    </message>
</context>
</TS>
