/*
 * Installs the translation matching the system locale; the application owns the translator, and
 * when none loads it is deleted and the source texts stay.
 */
#include "app_shell/translations.h"

#include "platform/bundle.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>

void installTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    const QString folder =
        platform::Bundle::main().resourcePath() + QStringLiteral("/translations");
    if (translator->load(QLocale(), QStringLiteral("derlastor"), QStringLiteral("_"), folder))
        QApplication::installTranslator(translator);
    else
        delete translator;
}
