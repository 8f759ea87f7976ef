#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// An installed Hunspell dictionary: "en_US" with its two files.
struct DictionaryInfo {
    QString name;
    QString affPath;
    QString dicPath;

    bool operator==(const DictionaryInfo&) const = default;
};

// DictionaryFolders()
// Where dictionaries are installed: the "hunspell" and "myspell" folders of the user's and the
// system's data folders (on Debian /usr/share/hunspell).
QStringList DictionaryFolders();

// FindDictionaries()
// The dictionaries in `folders`: every .dic file with an .aff file of the same name beside it,
// sorted by name; a name found twice counts once, from the first folder.
std::vector<DictionaryInfo> FindDictionaries(const QStringList& folders);

// DictionaryForLocale()
// The dictionary for a locale name such as "de_AT" or "de_AT.UTF-8": the one of that name, else
// the first of its language ("de_DE", "de"); nullopt when none fits. The C and POSIX locales
// (also an empty name) stand for English, "en_US".
//   {en_GB, en_US}, "en_US" -> en_US; {de_DE, en_US}, "de_CH" -> de_DE; {en_US}, "fr_FR" -> none
//   {en_GB, en_US}, "C.UTF-8" -> en_US; {de_DE}, "C" -> none
std::optional<DictionaryInfo> DictionaryForLocale(const std::vector<DictionaryInfo>& dictionaries,
                                                  const QString& localeName);

// The language a dictionary is for, for people: "en_US" -> "English (United States)".
QString DictionaryDisplayName(const QString& name);
