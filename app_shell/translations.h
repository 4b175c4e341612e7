#pragma once

class QCoreApplication;

// Loads the translation for the user's system language from the app's resources; German,
// the source language, needs none.
void installTranslations(QCoreApplication& app);
