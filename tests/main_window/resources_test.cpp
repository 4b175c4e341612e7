/*
 * Holds files of the source tree against each other and against the settings catalog: the PDF
 * manual's structure, the captions the text manual quotes, the settings docs and the control
 * script's lists of allowed values. No window is started; each test reads its files as text and
 * compares. A changed caption, key, default or choice therefore has to be carried into the manual,
 * the docs and the script too.
 */
#include "emulator_control/settings/settings_catalog.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QRegularExpression>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

const QString lastor = test_support::sourceDir() + "/resources/lastor/";

// Follows the path a PDF reader takes: from the end of the file to the offset after startxref,
// from there to the cross-reference table, and from its entries to the objects.
TEST(Manuals, ThePdfIsWellFormed) {
    const QByteArray pdf = test_support::readFile(lastor + "Der Lastor Handbuch.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-1."));
    ASSERT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    const QRegularExpression startxref("startxref\\s+(\\d+)\\s+%%EOF\\s*$");
    // Latin-1 turns each byte into exactly one character, so binary streams in the file cannot
    // upset the match.
    const auto found = startxref.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(found.hasMatch());
    const qsizetype xref = found.captured(1).toLongLong();
    ASSERT_EQ(pdf.mid(xref, 4), "xref");

    // Every in-use entry of the table points at the start of its own object.
    const QStringList table = QString::fromLatin1(pdf.mid(xref)).split('\n');
    const QStringList header = table.value(1).split(' ');
    const int count = header.value(1).toInt();
    ASSERT_GT(count, 3);
    for (int object = 1; object < count; ++object) {
        const QString entry = table.value(object + 2);
        // An entry has a fixed length and ends in a space before the line feed, which the split
        // has taken away.
        ASSERT_TRUE(entry.endsWith("n ")) << entry.toStdString();
        const qsizetype offset = entry.left(10).toLongLong();
        // " 0 obj" has 6 characters after the digits: for object 12, 8 bytes are compared with "12
        // 0 obj".
        EXPECT_EQ(pdf.mid(offset, QByteArray::number(object).size() + 6),
                  QByteArray::number(object) + " 0 obj")
            << "object " << object;
    }
    EXPECT_TRUE(pdf.contains("/Type /Catalog"));
    // The space at the end keeps "/Type /Pages" from passing for a page.
    EXPECT_TRUE(pdf.contains("/Type /Page "));
}

TEST(Manuals, TheZenitManualIsGermanUtf8Text) {
    const QByteArray text = test_support::readFile(lastor + "Der Lastor Zenit Handbuch.txt");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(text).contains("Handbuch"));
    // Decoding puts this character in place of bytes that are not valid UTF-8, so an umlaut saved
    // in Latin-1 is caught here.
    EXPECT_FALSE(QString::fromUtf8(text).contains(QChar::ReplacementCharacter));
}

// The manual guides the user by the window's captions, so each one it quotes must exist.
TEST(Manuals, TheZenitManualQuotesOnlyCaptionsTheWindowHas) {
    const QString text =
        QString::fromUtf8(test_support::readFile(lastor + "Der Lastor Zenit Handbuch.txt"));
    // As the window shows them: without the marks of their keyboard shortcuts.
    const QString captions =
        QString::fromUtf8(test_support::readFile(test_support::sourceDir() +
                                                 "/resources/translations/derlastor_de.ts"))
            .remove(QRegularExpression("&amp;(?=\\w)"));
    // The line feed is excluded so that a lone quotation mark cannot pair with one on a later
    // line.
    const QRegularExpression quoted("\"([^\"\n]+)\"");
    int found = 0;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
        ++found;
        // The whole source element has to match; a part of a longer caption does not count.
        EXPECT_TRUE(captions.contains("<source>" + m.captured(1) + "</source>"))
            << m.captured(1).toStdString();
    }
    // Without this the test would pass on a manual in which the pattern finds nothing.
    EXPECT_GT(found, 3);
}

TEST(SettingsDocs, MatchTheCatalog) {
    const QByteArray docs = test_support::readFile(test_support::sourceDir() + "/docs/settings.md");
    EXPECT_EQ(QString::fromUtf8(docs), emulator_control::settingsMarkdown())
        << "regenerate docs/settings.md with build/tests/bin/print_settings_docs";
}

// The control script checks each stored value against its own list (`setting NAME KEY DEFAULT
// ALLOWED...`) and finds each key in the settings file under the name QSettings writes.
TEST(SettingsScript, AcceptsWhatTheCatalogOffers) {
    const QString script = QString::fromUtf8(
        test_support::readFile(test_support::sourceDir() + "/resources/script/lib/settings.sh"));
    ASSERT_FALSE(script.isEmpty());
    // Takes its own copy to sort, so the order of the allowed values does not matter in the
    // comparison; the order of the settings does.
    const auto sorted = [](QStringList values) {
        std::sort(values.begin(), values.end());
        return values.join(' ');
    };

    QStringList expected;
    for (const emulator_control::Setting* s : emulator_control::allSettings()) {
        QString name = s->key;
        // The script's name for a key spells ö as oe; no other letter is replaced.
        name.replace(QStringLiteral("ö"), QStringLiteral("oe"));
        QStringList allowed;
        for (const emulator_control::Choice& c : s->choices)
            allowed << c.value << c.alsoSelectedBy;
        expected << name + ' ' + s->key + ' ' + s->defaultValue + " | " + sorted(allowed);

        QString iniKey;
        // QSettings writes a letter beyond ASCII as a percent sign and its code in hexadecimal: ö
        // is U+00F6 and becomes %F6.
        for (const QChar c : s->key)
            iniKey +=
                c.unicode() < 0x80 ? QString(c) : '%' + QString::number(c.unicode(), 16).toUpper();
        // Finds the arm of the shell's case statement that sets this name; its patterns stand
        // before the bracket, separated by "|".
        const QRegularExpression mapped("^\\s*(.+)\\)\\s*name=" + name + "\\s*;;$",
                                        QRegularExpression::MultilineOption);
        QStringList patterns = mapped.match(script).captured(1).remove('\'').split('|');
        // Without a matching arm the capture is empty and the key is not found, so a missing arm
        // fails here too.
        EXPECT_TRUE(patterns.replaceInStrings(" ", "").contains(iniKey))
            << "no key pattern for " << name.toStdString() << " naming " << iniKey.toStdString();
    }

    QStringList actual;
    // The groups are the name, the key with or without double quotes, the default and the rest of
    // the line with the allowed values.
    const QRegularExpression line("^\\s*setting (\\S+) (\"[^\"]*\"|\\S+) (\\S+) (.+)$",
                                  QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& m : line.globalMatch(script)) {
        QString key = m.captured(2);
        key.remove('"');
        actual << m.captured(1) + ' ' + key + ' ' + m.captured(3) + " | " +
                      sorted(m.captured(4).split(' ', Qt::SkipEmptyParts));
    }
    // Joined into lines so that a failure shows which settings differ.
    EXPECT_EQ(actual.join('\n').toStdString(), expected.join('\n').toStdString())
        << "resources/script/lib/settings.sh and the settings catalog "
           "(emulator_control/settings/settings_catalog.cpp) differ";
}

} // namespace
