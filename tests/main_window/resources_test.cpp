#include "main_window/settings_catalog.h"
#include "tests/support/temp_home.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString lastor = test_support::sourceDir() + "/resources/lastor/";

TEST(Manuals, ThePdfIsWellFormed) {
    const QByteArray pdf = test_support::readFile(lastor + "Der Lastor Handbuch.pdf");
    ASSERT_TRUE(pdf.startsWith("%PDF-1."));
    ASSERT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    const QRegularExpression startxref("startxref\\s+(\\d+)\\s+%%EOF\\s*$");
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
        ASSERT_TRUE(entry.endsWith("n ")) << entry.toStdString();
        const qsizetype offset = entry.left(10).toLongLong();
        EXPECT_EQ(pdf.mid(offset, QByteArray::number(object).size() + 6),
                  QByteArray::number(object) + " 0 obj")
            << "object " << object;
    }
    EXPECT_TRUE(pdf.contains("/Type /Catalog"));
    EXPECT_TRUE(pdf.contains("/Type /Page "));
}

TEST(Manuals, TheZenitManualIsGermanUtf8Text) {
    const QByteArray text = test_support::readFile(lastor + "Der Lastor Zenit Handbuch.txt");
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(text).contains("Handbuch"));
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
    const QRegularExpression quoted("\"([^\"\n]+)\"");
    int found = 0;
    for (const QRegularExpressionMatch& m : quoted.globalMatch(text)) {
        ++found;
        EXPECT_TRUE(captions.contains("<source>" + m.captured(1) + "</source>"))
            << m.captured(1).toStdString();
    }
    EXPECT_GT(found, 3);
}

TEST(SettingsDocs, MatchTheCatalog) {
    const QByteArray docs = test_support::readFile(test_support::sourceDir() + "/docs/settings.md");
    EXPECT_EQ(QString::fromUtf8(docs), main_window::settingsMarkdown())
        << "regenerate docs/settings.md with build/tests/bin/print_settings_docs";
}

} // namespace
