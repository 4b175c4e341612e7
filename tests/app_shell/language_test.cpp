// One language at a time: every text a player can see is English on an English system, and the
// German reference on every other one, byte for byte.

#include "app_shell/about/about.h"
#include "app_shell/main_frame.h"
#include "app_shell/startup/translations.h"
#include "emulator_control/settings/settings_store.h"
#include "main_window/view_controller.h"
#include "platform/bundle.h"
#include "platform/system_info.h"
#include "tests/main_window/window_fixture.h"
#include "tests/support/files.h"
#include "tests/support/temp_home.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

using window_test::AlertAnswerer;
using window_test::RecordingResources;

namespace {

// Each visible text under a name that says where it stands, the same in every language.
using Texts = QMap<QString, QString>;

void addText(Texts& texts, const QString& where, const QString& text) {
    // Multi-line texts line by line: a line may be a name that reads the same in English.
    const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i)
        texts.insert(where + '#' + QString::number(i), lines[i]);
}

void addMenuTexts(Texts& texts, const QString& where, const QList<QAction*>& actions) {
    for (qsizetype i = 0; i < actions.size(); ++i) {
        const QString place = where + '/' + QString::number(i);
        addText(texts, place, actions[i]->text());
        if (QMenu* menu = actions[i]->menu())
            addMenuTexts(texts, place, menu->actions());
    }
}

void addWidgetTexts(Texts& texts, QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString where = widget->objectName();
        if (where.isEmpty() || where.startsWith("qt_"))
            continue;
        if (auto* label = qobject_cast<QLabel*>(widget))
            addText(texts, where + ".text", label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            addText(texts, where + ".text", button->text());
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            addText(texts, where + ".title", group->title());
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            for (int i = 0; i < combo->count(); ++i)
                addText(texts, where + ".item" + QString::number(i), combo->itemText(i));
        }
        addText(texts, where + ".toolTip", widget->toolTip());
        addText(texts, where + ".accessibleName", widget->accessibleName());
        addText(texts, where + ".accessibleDescription", widget->accessibleDescription());
        if (widget->isWindow())
            addText(texts, where + ".windowTitle", widget->windowTitle());
    }
    if (auto* window = qobject_cast<QMainWindow*>(root))
        addMenuTexts(texts, "menu", window->menuBar()->actions());
}

void useLanguageOf(const QLocale& locale) {
    for (QTranslator* old : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    QLocale::setDefault(locale);
    // A window's resource tree of its own holds no translations.
    platform::Bundle::main().setResourcePath(test_support::buildDir() + "/share/derlastor");
    installTranslations(*qApp);
}

void noteEmulator(const QByteArray& note) {
    const QString data = platform::applicationDataFolder();
    QDir().mkpath(data);
    test_support::writeFile(data + "/emulator", note);
}

// What the player can see of the launcher: the window in each of its states, the Zenit hint,
// the About window, the help of the command line.
Texts everythingShownIn(const QLocale& locale) {
    useLanguageOf(locale);
    Texts texts;
    // Each emulator note with one of the MT-32 indicator's states; the detail is a name, the
    // same in every language, as the control script writes it.
    const std::pair<QByteArray, QByteArray> states[] = {{"dosbox-x\n", "vorhanden\tMT-32 1.07\n"},
                                                        {"dosbox\n", "unvollständig\tMT-32 1.07\n"},
                                                        {"none\n", "fehlen\tMT-32 1.07\n"}};
    for (const auto& [note, romState] : states) {
        RecordingResources resources;
        noteEmulator(note);
        test_support::writeFile(platform::applicationDataFolder() + "/mt32.state", romState);
        window_test::store("ShouldShowAlert", true);
        AlertAnswerer answerer;
        MainFrame frame;
        window_test::startUp(*frame.viewController());
        frame.show();
        Texts shown;
        addWidgetTexts(shown, &frame);
        QDialog* about = frame.aboutWindow();
        about->show();
        addWidgetTexts(shown, about);
        for (const AlertAnswerer::Seen& seen : answerer.seen) {
            addText(shown, "hint.text", seen.text);
            addText(shown, "hint.informativeText", seen.informativeText);
            addText(shown, "hint.checkBox", seen.checkBoxText);
        }
        for (auto it = shown.cbegin(); it != shown.cend(); ++it)
            texts.insert(QString::fromLatin1(note.trimmed()) + ':' + it.key(), it.value());
    }
    addText(texts, "help",
            QCoreApplication::translate("CommandLine", "Aufruf: %1 [OPTION]\n"
                                                       "Startet Der Lastor und Der Lastor "
                                                       "Zenit in DOSBox-X.\n"
                                                       "\n"
                                                       "  -h, --help     diese Hilfe zeigen "
                                                       "und beenden\n"
                                                       "      --version  die Version zeigen "
                                                       "und beenden\n"));
    return texts;
}

// Names and words that are the same in both languages.
bool readsTheSameInEnglish(QString text) {
    text.remove(QRegularExpression("&(?=\\w)"));
    // Numbers and signs, such as a window size.
    if (!text.contains(QRegularExpression("\\p{L}")))
        return true;
    static const QStringList same{
        "Der Lastor", "Der Lastor Zenit", "Sound", "Shader", "Edition", "OK",
        // the indicator's detail as the test writes it; the control
        // script writes it in the player's language
        "MT-32 1.07", "Der Lastor © 1993 Arktis Software", "DOSBox-X © 2011-2022 The DOSBox-X Team",
        "Version " + platform::Bundle::main().shortVersionString()};
    return same.contains(text);
}

TEST(Language, EnglishSystemsSeeNoGermanText) {
    const Texts german = everythingShownIn(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_GT(german.size(), 40);
    for (const QLocale& english : {QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale(QLocale::English, QLocale::UnitedKingdom)}) {
        const Texts shown = everythingShownIn(english);
        EXPECT_EQ(shown.keys(), german.keys()) << english.name().toStdString();
        for (auto it = german.cbegin(); it != german.cend(); ++it) {
            if (readsTheSameInEnglish(it.value()))
                continue;
            EXPECT_NE(shown.value(it.key()), it.value())
                << "untranslated for " << english.name().toStdString() << ": "
                << it.key().toStdString() << " \"" << it.value().toStdString() << "\"";
        }
    }
}

TEST(Language, EveryOtherSystemSeesTheGermanReference) {
    const Texts german = everythingShownIn(QLocale(QLocale::German, QLocale::Germany));
    for (const QLocale& other :
         {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Austria),
          QLocale(QLocale::Japanese, QLocale::Japan), QLocale::c()}) {
        const Texts shown = everythingShownIn(other);
        EXPECT_EQ(shown, german) << other.name().toStdString();
    }
    // The German reference is the source text itself, byte for byte.
    EXPECT_EQ(german.value("dosbox-x:hint.checkBox#0"), "Diese Warnung nicht mehr anzeigen");
    EXPECT_EQ(german.value("none:subtitle.text#0"),
              "DOSBox-X fehlt: Bitte installieren Sie DOSBox-X, um Der Lastor zu spielen.");
}

// A save that fails says so, and why, in the player's language: here a file stands where the
// settings' folder belongs.
TEST(Language, TheSettingsBoxSaysTheReasonInEnglish) {
    const QString folder =
        QFileInfo(emulator_control::SettingsStore::standard().fileName()).absolutePath();
    QDir(folder).removeRecursively();
    test_support::writeFile(folder, "kein Ordner\n");
    const struct {
        QLocale locale;
        const char* text;
        const char* reason;
    } cases[] = {{QLocale(QLocale::English, QLocale::UnitedStates),
                  "Your settings cannot be saved.",
                  "cannot be written: Part of its path is not a folder.\n\nYour choices last "
                  "only while Der Lastor is open, and do not reach the game."},
                 {QLocale(QLocale::German, QLocale::Germany),
                  "Ihre Einstellungen können nicht gespeichert werden.",
                  "kann nicht geschrieben werden: Ein Teil ihres Pfades ist kein Ordner.\n\nDie "
                  "Auswahl gilt nur, solange Der Lastor geöffnet ist, und erreicht das Spiel "
                  "nicht."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        useLanguageOf(c.locale);
        RecordingResources resources;
        ViewController controller;
        controller.viewDidLoad();
        controller.show();
        // The defaults of the first window live on in memory: a choice of its own per window.
        emulator_control::SettingsStore::standard().setObject(c.locale.name(), "TestSprache");
        ASSERT_TRUE(window_test::waitUntil(
            [&] { return !controller.findChildren<QMessageBox*>().isEmpty(); }));
        const QMessageBox* box = controller.findChildren<QMessageBox*>().front();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(box->informativeText().endsWith(QString::fromUtf8(c.reason)))
            << box->informativeText().toStdString();
    }
    QFile::remove(folder);
}

} // namespace
