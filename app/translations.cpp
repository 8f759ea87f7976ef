/*
 * Loads Qt's and the program's translators for the session's locale, each owned by the
 * application, so each lives as long as the application does.
 */
#include "app/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Where lrelease's output is compiled into the program.
constexpr char kOwnTranslations[] = ":/i18n";

void InstallFrom(QCoreApplication& application, const QString& name, const QString& folder) {
    auto* translator = new QTranslator(&application);
    // This tries names built from the locale's languages, such as lumacue_de_DE and then
    // lumacue_de; if it finds none, the translator is deleted.
    if (translator->load(QLocale(), name, QStringLiteral("_"), folder)) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

// The translator installed last is searched first, so the program's own texts win over Qt's.
void InstallTranslations(QCoreApplication& application) {
    InstallFrom(application, QStringLiteral("qtbase"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    InstallFrom(application, QStringLiteral("lumacue"), QString::fromLatin1(kOwnTranslations));
}
