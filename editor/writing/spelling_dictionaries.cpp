/*
 * Finds installed Hunspell dictionaries as pairs of .dic and .aff files that share a base name,
 * picks one for a locale and names it for people. FindDictionaries returns a list sorted by name.
 * DictionaryForLocale searches that list, and the menu lists it in the same order.
 */
#include "editor/writing/spelling_dictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <algorithm>

QStringList DictionaryFolders() {
    QStringList folders;
    for (const QString& data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        // Three subfolders are checked under each generic data location, in the order the platform
        // lists those locations.
        folders << data + "/hunspell" << data + "/myspell" << data + "/myspell/dicts";
    }
    return folders;
}

std::vector<DictionaryInfo> FindDictionaries(const QStringList& folders) {
    std::vector<DictionaryInfo> dictionaries;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // The .dic files drive the search; the .aff file is looked up by the same name in the same
        // folder.
        for (const QFileInfo& dic : dir.entryInfoList({"*.dic"}, QDir::Files | QDir::Readable)) {
            const QString name = dic.completeBaseName();
            const QString aff = dir.filePath(name + ".aff");
            const bool known = std::any_of(dictionaries.begin(), dictionaries.end(),
                                           [&](const DictionaryInfo& d) { return d.name == name; });
            // The first folder holding a name wins, and later copies are skipped; a .dic without
            // an .aff is skipped.
            if (known || !QFileInfo(aff).isFile()) continue;
            dictionaries.push_back({name, aff, dic.filePath()});
        }
    }
    // Sorting by name sets the menu order and decides which dictionary the language-only match in
    // DictionaryForLocale finds first.
    std::sort(dictionaries.begin(), dictionaries.end(),
              [](const DictionaryInfo& a, const DictionaryInfo& b) { return a.name < b.name; });
    return dictionaries;
}

std::optional<DictionaryInfo> DictionaryForLocale(const std::vector<DictionaryInfo>& dictionaries,
                                                  const QString& localeName) {
    // The encoding and modifier are dropped and dashes become underscores: "de-DE.UTF-8@euro"
    // becomes "de_DE".
    QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0).replace(u'-', u'_');
    // The C locale names no language: a session started without one (a service, a minimal
    // system, LANG unset) still gets the checker in the language of the program's own texts.
    if (name.isEmpty() || name == u"C" || name == u"POSIX") name = QStringLiteral("en_US");
    const QString language = name.section(u'_', 0, 0);
    // A name that starts with an underscore has no language part and gets no dictionary.
    if (language.isEmpty()) return std::nullopt;
    for (const DictionaryInfo& dictionary : dictionaries) {
        // An exact match comes first, then the first dictionary of the same language: "en_US" with
        // only en_AU and en_GB installed gives en_AU.
        if (dictionary.name == name) return dictionary;
    }
    for (const DictionaryInfo& dictionary : dictionaries) {
        if (dictionary.name.section(u'_', 0, 0) == language) return dictionary;
    }
    return std::nullopt;
}

QString DictionaryDisplayName(const QString& name) {
    const QLocale locale(name);
    // A name QLocale does not understand, or one that does not start with its language code, is
    // shown as it is.
    if (locale.language() == QLocale::C ||
        !name.startsWith(QLocale::languageToCode(locale.language()))) {
        return name;
    }
    const QString language = QLocale::languageToString(locale.language());
    // "de_DE" becomes "German (Germany)"; a name without a territory, "de", becomes "German".
    return name.contains(u'_') ? QStringLiteral("%1 (%2)").arg(
                                     language, QLocale::territoryToString(locale.territory()))
                               : language;
}
