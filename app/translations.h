#pragma once

class QCoreApplication;

// InstallTranslations()
// Makes the program speak the user's language: Qt's own texts (standard context menus, file
// dialogs, dialog buttons) from Qt's installed translations, the program's own from the
// translations built into it. The language is the session's (LANGUAGE, then LC_ALL,
// LC_MESSAGES, LANG), read from the environment, so German works with LANG=de_DE.UTF-8 even
// where that locale is not generated for the C library. Without a translation the texts stay
// English. The translators belong to `application`.
void InstallTranslations(QCoreApplication& application);
