/*
 * Holds the table of settings: for each one its stored key, default, choices, layout names and
 * command word. Each accessor builds its Setting once, as a function-local static, and returns a
 * reference to it, so the pointers that allSettings collects stay valid while the program runs.
 * settingsMarkdown walks that list for the reference table, so the table follows the code, while
 * the prose around it is fixed text that has to be kept in step by hand.
 */
#include "emulator_control/settings/settings_catalog.h"

#include "emulator_control/command_words.h"

#include <QCoreApplication>

namespace emulator_control {

namespace {

// Both sound settings take their choices from here, so an entry added appears in both.
// QT_TRANSLATE_NOOP only marks a caption for translation and leaves the German text in place;
// whoever shows it has to translate it in the context "Einstellungen".
const std::vector<Choice>& soundChoices() {
    // The digits are the ones config.dat carries to SOUNDCFG.
    static const std::vector<Choice> choices{
        {QStringLiteral("0"), QT_TRANSLATE_NOOP("Einstellungen", "Keine"), {}},
        {QStringLiteral("1"), QT_TRANSLATE_NOOP("Einstellungen", "FM-Synthese (Port 220)"), {}},
        {QStringLiteral("2"), QT_TRANSLATE_NOOP("Einstellungen", "FM-Synthese (Port 388)"), {}},
        {QStringLiteral("3"), QT_TRANSLATE_NOOP("Einstellungen", "Roland MT-32 (Port 330)"), {}},
    };
    return choices;
}

} // namespace

namespace setting {

// The one setting here whose commandWord is null, so code that walks allSettings must test for
// that before using it. Its value also decides which sound setting applies, see soundSettingFor.
const Setting& variante() {
    // "1" is a classic edition too; it selects the classic item.
    static const Setting s{
        .key = QStringLiteral("Variante"),
        .defaultValue = QStringLiteral("0"),
        .choices = {{QStringLiteral("0"),
                     QT_TRANSLATE_NOOP("Einstellungen", "Der Lastor (klassisch)"),
                     {QStringLiteral("1")}},
                    {QStringLiteral("2"),
                     QT_TRANSLATE_NOOP("Einstellungen", "Der Lastor Zenit"),
                     {}}},
        .popUp = "variante",
        .action = "variante_",
        .commandWord = nullptr,
    };
    return s;
}

// The captions are sizes that read the same in every language, hence no translation mark. This
// default is "1", 960 × 720, where the other settings start at "0".
const Setting& aufloesung() {
    static const Setting s{
        .key = QStringLiteral("Auflösung"),
        .defaultValue = QStringLiteral("1"),
        .choices = {{QStringLiteral("0"), "640 × 480", {}},
                    {QStringLiteral("1"), "960 × 720", {}},
                    {QStringLiteral("2"), "1280 × 960", {}},
                    {QStringLiteral("3"), "1600 × 1200", {}}},
        .popUp = "aufloesung",
        .action = "aufloesung_",
        .commandWord = word::aufloesung,
    };
    return s;
}

// What is stored is the digit, not the caption: a caption may be reworded freely, but renumbering
// the choices would change the meaning of values already saved.
const Setting& darstellung() {
    static const Setting s{
        .key = QStringLiteral("Darstellung"),
        .defaultValue = QStringLiteral("0"),
        .choices = {{QStringLiteral("0"), QT_TRANSLATE_NOOP("Einstellungen", "Fenster"), {}},
                    {QStringLiteral("1"), QT_TRANSLATE_NOOP("Einstellungen", "Vollbild"), {}}},
        .popUp = "darstellung",
        .action = "darstellung_",
        .commandWord = word::darstellung,
    };
    return s;
}

// By the rule that settingsMarkdown states, a stored true counts as "1", the sharp pixels, and an
// unlisted value such as "7" as the default "0".
const Setting& shader() {
    static const Setting s{
        .key = QStringLiteral("Shader"),
        .defaultValue = QStringLiteral("0"),
        .choices = {{QStringLiteral("0"), QT_TRANSLATE_NOOP("Einstellungen", "Keiner"), {}},
                    {QStringLiteral("1"),
                     QT_TRANSLATE_NOOP("Einstellungen", "Scharfe Pixel (sharp)"),
                     {}}},
        .popUp = "shader",
        .action = "shader_",
        .commandWord = word::shader,
    };
    return s;
}

// Kept under a key apart from soundausgabeZenit, so that a change of edition does not overwrite
// the sound chosen for the other one.
const Setting& soundausgabe() {
    // The action's name is spelled so in the layout.
    static const Setting s{
        .key = QStringLiteral("Soundausgabe"),
        .defaultValue = QStringLiteral("0"),
        .choices = soundChoices(),
        .popUp = "soundausgabe",
        .action = "soundausabe_",
        .commandWord = word::soundausgabe,
    };
    return s;
}

// Differs from soundausgabe in its key, layout names and command word; choices and default are the
// same.
const Setting& soundausgabeZenit() {
    static const Setting s{
        .key = QStringLiteral("SoundausgabeZenit"),
        .defaultValue = QStringLiteral("0"),
        .choices = soundChoices(),
        .popUp = "soundausgabe_zenit",
        .action = "soundausgabe_zenit_",
        .commandWord = word::soundausgabeZenit,
    };
    return s;
}

} // namespace setting

const Setting& soundSettingFor(const std::optional<QString>& variante) {
    // An empty optional compares unequal to any value, so it needs no check of its own: "2" gives
    // the Zenit setting, while "0", "1", an unlisted value and no value at all give the classic
    // one.
    return variante == QLatin1String("2") ? setting::soundausgabeZenit() : setting::soundausgabe();
}

// A new setting must be entered here by hand, or it is missing from the table in settingsMarkdown.
// The order is that of the table's rows.
const std::vector<const Setting*>& allSettings() {
    static const std::vector<const Setting*> all{
        &setting::variante(), &setting::aufloesung(),   &setting::darstellung(),
        &setting::shader(),   &setting::soundausgabe(), &setting::soundausgabeZenit(),
    };
    return all;
}

QString settingsMarkdown() {
    // The text ends with the table's separator row, and the rows must follow it directly, since a
    // blank line would end the table.
    QString text = QStringLiteral(
        "# Settings the window writes and the control script reads\n\n"
        "Every value is stored as decimal text. A missing key gets its default when the "
        "window starts. The window and the control script read a stored `true` as \"1\" and "
        "`false` as \"0\"; any other value not listed here counts as the key's default (the "
        "window shows the default item, the game gets the default).\n\n"
        "| key | default | values |\n|---|---|---|\n");
    for (const Setting* s : allSettings()) {
        QStringList values;
        for (const Choice& c : s->choices) {
            // The captions go in untranslated and are decoded as UTF-8 for the umlauts and the ×
            // in them. The first entry of "Variante" becomes "0" Der Lastor (klassisch) (also
            // "1").
            QString entry = '"' + c.value + "\" " + QString::fromUtf8(c.caption);
            for (const QString& alias : c.alsoSelectedBy)
                entry += " (also \"" + alias + "\")";
            values << entry;
        }
        // Nothing is escaped, so keys, defaults and captions must not contain a vertical bar,
        // which would split the cell.
        text +=
            "| \"" + s->key + "\" | \"" + s->defaultValue + "\" | " + values.join("; ") + " |\n";
    }
    // These keys have no Setting in allSettings, so their rows are written out here. The leading
    // line break closes the table above. Whoever changes the storage places or the way the file is
    // written has to change this text too.
    text += QStringLiteral(
        "\nThree more keys have no control in the window:\n\n"
        "| key | kind | meaning |\n|---|---|---|\n"
        "| \"Architektur\" | text | \"arm\" or \"x86\", written at every launch; on macOS the "
        "control script picks the emulator build by it |\n"
        "| \"ShouldShowAlert\" | Boolean | false once the Zenit hint's check box was ticked |\n"
        "| \"Supress\" | Boolean | true turns the offer to move into /Applications off |\n"
        "\n## Where things live\n\n"
        "- The settings: `$XDG_CONFIG_HOME/DerLastor/DerLastor.ini` on Linux (section "
        "`[General]`, \"Auflösung\" written `Aufl%F6sung`), the user defaults of "
        "`de.derlastor.DerLastor` on macOS. On Linux each change is written to a draft beside "
        "the file, read back, flushed and only then put in place; a write that does not land "
        "whole (a full disk, say) leaves the old file as it was and is reported once, with the "
        "reason the system gives. This needs no hard links, so FAT, exFAT and network shares "
        "do. A settings file that is a symbolic link (to a dotfiles folder, say) stays one: the "
        "file it leads to is replaced, in its own folder. Folders the launcher makes for it are "
        "the user's alone (0700) and the file too (0600), whatever the umask.\n"
        "- The data folder: `${XDG_DATA_HOME:-~/.local/share}/DerLastor` on Linux, "
        "`~/Library/Application Support/DerLastor` on macOS, with `mt32/` (the MT-32 ROMs), "
        "`classic/` and `zenit/` (the game folders of the editions), the emulator "
        "configuration, the control script's log and the emulator's process id.\n"
        "- What the control script does with each value: "
        "[control-script.md](control-script.md).\n");
    return text;
}

} // namespace emulator_control
