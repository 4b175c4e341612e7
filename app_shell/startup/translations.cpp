#include "app_shell/startup/translations.h"

#include "platform/bundle.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QString installTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    const QString folder =
        platform::Bundle::main().resourcePath() + QStringLiteral("/translations");
    // German is the source language; a locale we have no translation for gets the German
    // one too, which only turns the window title's lookup key into the app's name.
    if (translator->load(QLocale(), QStringLiteral("derlastor"), QStringLiteral("_"), folder) ||
        translator->load(QStringLiteral("derlastor_de"), folder)) {
        QCoreApplication::installTranslator(translator);
        if (translator->language().startsWith(QLatin1String("en")))
            return QStringLiteral("en");
    } else {
        delete translator;
    }
    return QStringLiteral("de");
}
