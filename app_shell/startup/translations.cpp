#include "app_shell/startup/translations.h"

#include "platform/bundle.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace {

// German is the source language; a locale we have no translation for gets the German one
// too, which only turns the window title's lookup key into the app's name.
bool loadTranslation(QTranslator& translator) {
    const QString folder =
        platform::Bundle::main().resourcePath() + QStringLiteral("/translations");
    return translator.load(QLocale(), QStringLiteral("derlastor"), QStringLiteral("_"), folder) ||
           translator.load(QStringLiteral("derlastor_de"), folder);
}

QString languageOf(const QTranslator& translator) {
    return translator.language().startsWith(QLatin1String("en")) ? QStringLiteral("en")
                                                                 : QStringLiteral("de");
}

} // namespace

QString installTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!loadTranslation(*translator)) {
        delete translator;
        return QStringLiteral("de");
    }
    QCoreApplication::installTranslator(translator);
    return languageOf(*translator);
}

QString translationLanguage() {
    QTranslator translator;
    return loadTranslation(translator) ? languageOf(translator) : QStringLiteral("de");
}

QString translatedWithoutApplication(const char* context, const char* source) {
    QTranslator translator;
    const QString text =
        loadTranslation(translator) ? translator.translate(context, source) : QString();
    return text.isEmpty() ? QString::fromUtf8(source) : text;
}
