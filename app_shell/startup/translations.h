#pragma once

#include <QString>

class QCoreApplication;

// Loads the translation for the user's system language from the app's resources; German,
// the source language, needs none. Answers the language the texts are in: "en" or "de".
QString installTranslations(QCoreApplication& app);

// The language installTranslations gives the texts, known before the application exists.
QString translationLanguage();

// `source` of `context` in the language installTranslations would give, for a text needed
// while no application exists.
QString translatedWithoutApplication(const char* context, const char* source);
