/*
 * Translates the control script's German messages by matching them against a table of sentence
 * templates. Each template becomes a pattern once; translated takes the first that matches the
 * whole text, translates every captured part the same way, and filledIn puts the parts into the
 * translated template. A text without a match goes back unchanged, which is also how paths and
 * names come through.
 */
#include "main_window/script_text.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace main_window {

namespace {

// Every sentence the script hands the player, word for word as it builds it; %1, %2 and %3
// stand for a path, a name or another of these sentences. The more specific come first.
constexpr const char* sentences[] = {
    QT_TRANSLATE_NOOP("ScriptText", "Die Einstellungen für das Spiel ließen sich nicht "
                                    "schreiben: %1"),
    QT_TRANSLATE_NOOP("ScriptText", "Ihre Auswahl ist gespeichert, aber die Einstellungen für das "
                                    "Spiel ließen sich nicht schreiben: %1 Beim Spielstart wird "
                                    "es noch einmal versucht."),
    QT_TRANSLATE_NOOP("ScriptText", "Das Spiel wurde nicht gestartet: %1"),
    QT_TRANSLATE_NOOP("ScriptText", "Die Spieldateien ließen sich nicht nach %1 kopieren. %2 "
                                    "Prüfen Sie, ob der Ordner beschreibbar ist und der "
                                    "Datenträger Platz hat. Einzelheiten stehen in %3"),
    QT_TRANSLATE_NOOP("ScriptText", "Die Spieldateien ließen sich nicht nach %1 kopieren. "
                                    "Prüfen Sie, ob der Ordner beschreibbar ist und der "
                                    "Datenträger Platz hat. Einzelheiten stehen in %2"),
    QT_TRANSLATE_NOOP("ScriptText", "Der Emulator hat sich gleich nach dem Start wieder beendet. "
                                    "Starten Sie das Spiel noch einmal; geht es wieder nicht, "
                                    "installieren Sie DOSBox-X neu. Einzelheiten stehen in %1"),
    QT_TRANSLATE_NOOP("ScriptText", "Das Spiel wurde beendet, weil sich seine Prozessnummer "
                                    "nicht speichern ließ: %1"),
    QT_TRANSLATE_NOOP("ScriptText", "DOSBox-X wurde nicht gefunden. Bitte installieren Sie "
                                    "DOSBox-X, um Der Lastor zu spielen."),
    QT_TRANSLATE_NOOP("ScriptText", "DOSBox-X wurde nicht gefunden, das Spiel startet im "
                                    "klassischen DOSBox. Dort gibt es %1. Installieren Sie "
                                    "DOSBox-X für alle gewählten Einstellungen."),
    QT_TRANSLATE_NOOP("ScriptText", "keinen Shader"),
    QT_TRANSLATE_NOOP("ScriptText", "keine MT-32-Emulation, die Musik geht an das MIDI-Gerät des "
                                    "Systems"),
    QT_TRANSLATE_NOOP("ScriptText", "keinen Shader und keine MT-32-Emulation, die Musik geht an "
                                    "das MIDI-Gerät des Systems"),
    QT_TRANSLATE_NOOP("ScriptText", "Der Datenordner %1 lässt sich nicht anlegen."),
    QT_TRANSLATE_NOOP("ScriptText", "Der Ordner %1 lässt sich nicht anlegen."),
    QT_TRANSLATE_NOOP("ScriptText", "Der Ordner %1 ist schreibgeschützt."),
    QT_TRANSLATE_NOOP("ScriptText", "In %1 lässt sich keine Datei anlegen (ist der Datenträger "
                                    "voll?)."),
    QT_TRANSLATE_NOOP("ScriptText", "%1 lässt sich nicht schreiben (ist der Datenträger voll?)."),
    QT_TRANSLATE_NOOP("ScriptText", "%1 lässt sich nicht kopieren (ist der Datenträger voll?)."),
    QT_TRANSLATE_NOOP("ScriptText", "%1 ist keine gewöhnliche Datei."),
    QT_TRANSLATE_NOOP("ScriptText", "%1 ist ein Ordner."),
    QT_TRANSLATE_NOOP("ScriptText", "%1 gehört jemand anderem; der Datenordner %2 ist so nicht "
                                    "zu erreichen."),
    QT_TRANSLATE_NOOP("ScriptText", "Der Datenordner %1 ist für den Emulator nicht zu erreichen."),
    QT_TRANSLATE_NOOP("ScriptText", "Die MT-32-Musik bleibt stumm: %1"),
    QT_TRANSLATE_NOOP("ScriptText", "%1 Legen Sie ein Steuer-ROM und das passende PCM-ROM in den "
                                    "ROM-Ordner."),
    QT_TRANSLATE_NOOP("ScriptText", "In %1 liegen eigene Dateien unter den Namen, die DOSBox-X "
                                    "öffnet (%2). Verschieben Sie sie in den ROM-Ordner %3."),
    QT_TRANSLATE_NOOP("ScriptText", "Der Ordner für die ROMs konnte nicht angelegt werden."),
    QT_TRANSLATE_NOOP("ScriptText", "Steuer-ROM (%1) und PCM-ROM (%2) gehören nicht zusammen."),
    QT_TRANSLATE_NOOP("ScriptText", "Das PCM-ROM fehlt (zum Steuer-ROM %1)."),
    QT_TRANSLATE_NOOP("ScriptText", "Das Steuer-ROM fehlt (zum PCM-ROM %1)."),
    QT_TRANSLATE_NOOP("ScriptText", "ROM-Abzüge in zwei Hälften werden nicht unterstützt."),
    QT_TRANSLATE_NOOP("ScriptText", "Die Dateien im ROM-Ordner wurden nicht als MT-32- oder "
                                    "CM-32L-ROMs erkannt."),
    QT_TRANSLATE_NOOP("ScriptText", "Der ROM-Ordner enthält keine ROM-Dateien."),
};

// One digit only: %12 is placeholder 1 followed by a 2.
const QRegularExpression placeholder(QStringLiteral("%([1-9])"));

struct Sentence {
    // The table's own literal, kept because it is the key for the translation lookup.
    const char* german;
    QRegularExpression pattern;
};

// The German sentence as a pattern that matches it whole, each placeholder a capture.
QRegularExpression patternOf(const QString& german) {
    // Anchored at both ends, so a sentence inside a longer text does not match. „Der Ordner %1 ist
    // schreibgeschützt.“ matches „Der Ordner /a ist schreibgeschützt.“ and captures /a.
    QString pattern = QStringLiteral("\\A");
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(german)) {
        // Escaped, since the sentences hold dots, brackets and question marks that a pattern would
        // read as its own signs.
        pattern += QRegularExpression::escape(german.mid(from, match.capturedStart() - from));
        // Captures are numbered by their place in the German, whatever digit stands there, so a
        // template in the table must number its placeholders from left to right. An empty part
        // does not match.
        pattern += QStringLiteral("(.+?)");
        from = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(german.mid(from)) + QStringLiteral("\\z");
    // Lets a capture run over a line break, as in a path that holds one.
    return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption);
}

const std::vector<Sentence>& knownSentences() {
    // Built at the first call, not at program start: patternOf needs placeholder, which must be
    // initialised by then.
    static const std::vector<Sentence> known = [] {
        std::vector<Sentence> all;
        for (const char* german : sentences)
            all.push_back({german, patternOf(QString::fromUtf8(german))});
        return all;
    }();
    return known;
}

// One pass over the template: a capture that holds a "%" is never taken for a placeholder.
QString filledIn(const QString& shown, const QStringList& parts) {
    QString text;
    qsizetype from = 0;
    for (const QRegularExpressionMatch& match : placeholder.globalMatch(shown)) {
        // The digit picks the part, so a translation may put %2 before %1 or use one twice.
        const qsizetype index = match.captured(1).toInt() - 1;
        text += shown.mid(from, match.capturedStart() - from);
        // A placeholder without a part stays as it is: with two parts, %3 is shown as %3.
        text += index < parts.size() ? parts[index] : match.captured();
        from = match.capturedEnd();
    }
    return text + shown.mid(from);
}

// The script nests its sentences three deep at most; a deeper text came from elsewhere and
// must not cost a pass over it for every level.
constexpr int deepestNesting = 4;

QString translated(const QString& german, int depth) {
    // The whole text has depth 1; parts down to depth 4 are matched, those at 5 come back as they
    // are.
    if (depth > deepestNesting)
        return german;
    // Table order decides between several matches: „Das Spiel wurde nicht gestartet: /a ist ein
    // Ordner.“ also fits „%1 ist ein Ordner.“, but the sentence for the game comes earlier and
    // wins.
    for (const Sentence& sentence : knownSentences()) {
        const QRegularExpressionMatch match = sentence.pattern.match(german);
        if (!match.hasMatch())
            continue;
        QStringList parts;
        // In that example the only part is „/a ist ein Ordner.“, which matches at depth 2; its own
        // part /a matches nothing at depth 3 and stays. A sentence without placeholders gives no
        // parts.
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            parts.append(translated(match.captured(i), depth + 1));
        // Without a translation loaded, translate gives back the German template, and the parts
        // rebuild the sentence.
        return filledIn(QCoreApplication::translate("ScriptText", sentence.german), parts);
    }
    return german;
}

} // namespace

QString scriptTextForPlayer(const QString& german) {
    // Far longer than any sentence of the script with its paths.
    if (german.size() > 16384)
        return german;
    return translated(german, 1);
}

} // namespace main_window
