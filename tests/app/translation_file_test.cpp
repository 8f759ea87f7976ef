// The German translation as committed: every text of the program translated, with the same
// placeholders and keyboard accelerators, and no text of the sources missing from it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using ::testing::IsEmpty;

struct TsMessage {
    QString context;
    QString source;
    QString translation;
    QString type;  // "unfinished", "vanished", "obsolete" or empty for a finished one
};

std::vector<TsMessage> ReadTsFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::vector<TsMessage> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            messages.push_back({context, {}, {}, {}});
        } else if (xml.name() == u"source") {
            messages.back().source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            messages.back().type = xml.attributes().value(QStringLiteral("type")).toString();
            messages.back().translation = xml.readElementText();
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return messages;
}

QString SourceDir() {
    return qEnvironmentVariable("LUMACUE_SOURCE_DIR");
}

QString CommittedGerman() {
    return SourceDir() + "/translations/lumacue_de.ts";
}

std::string Name(const TsMessage& message) {
    return (message.context + " | " + message.source.left(60)).toStdString();
}

// The placeholders %1 to %99 a text holds, in order of their numbers.
std::set<QString> Placeholders(const QString& text) {
    std::set<QString> found;
    static const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    for (const auto& match : placeholder.globalMatch(text)) found.insert(match.captured());
    return found;
}

// How many keyboard accelerators ("&R") a plain text holds; "&&" is a literal ampersand.
int Accelerators(const QString& text) {
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
        } else if (text[i + 1].isLetterOrNumber()) {
            ++count;
        }
    }
    return count;
}

TEST(GermanTranslation, EveryTextIsTranslated) {
    const std::vector<TsMessage> messages = ReadTsFile(CommittedGerman());
    ASSERT_GT(messages.size(), 100u);
    for (const TsMessage& message : messages) {
        SCOPED_TRACE(Name(message));
        EXPECT_EQ(message.type, "");
        EXPECT_FALSE(message.translation.trimmed().isEmpty());
    }
}

TEST(GermanTranslation, KeepsPlaceholdersAndAccelerators) {
    for (const TsMessage& message : ReadTsFile(CommittedGerman())) {
        SCOPED_TRACE(Name(message));
        EXPECT_EQ(Placeholders(message.translation), Placeholders(message.source));
        // Rich texts write their ampersands as entities; accelerators are for plain texts.
        if (!message.source.contains(u'<')) {
            EXPECT_EQ(Accelerators(message.translation), Accelerators(message.source));
        }
    }
}

// A text put in tr() without a translation, or a translation left for a text that is gone,
// shows here: lupdate over the sources finds exactly the texts the file holds.
TEST(GermanTranslation, HoldsEveryTextOfTheSources) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString fresh = folder.filePath("fresh_de.ts");
    QStringList arguments = {"-I", SourceDir(), "-locations", "none", "-no-obsolete", "-silent"};
    for (const QString& sub : QStringLiteral(LUMACUE_TRANSLATED_FOLDERS).split(u' ')) {
        arguments << SourceDir() + "/" + sub;
    }
    arguments << "-ts" << fresh;
    QProcess lupdate;
    lupdate.start(QStringLiteral(LUMACUE_LUPDATE), arguments);
    ASSERT_TRUE(lupdate.waitForFinished(-1));
    ASSERT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();

    auto keys = [](const std::vector<TsMessage>& messages) {
        std::set<std::pair<std::string, std::string>> found;
        for (const TsMessage& message : messages) {
            found.emplace(message.context.toStdString(), message.source.toStdString());
        }
        return found;
    };
    const auto inSources = keys(ReadTsFile(fresh));
    const auto inFile = keys(ReadTsFile(CommittedGerman()));
    std::vector<std::pair<std::string, std::string>> untranslated;
    std::vector<std::pair<std::string, std::string>> stale;
    std::set_difference(inSources.begin(), inSources.end(), inFile.begin(), inFile.end(),
                        std::back_inserter(untranslated));
    std::set_difference(inFile.begin(), inFile.end(), inSources.begin(), inSources.end(),
                        std::back_inserter(stale));
    EXPECT_THAT(untranslated, IsEmpty()) << "run the update_translations target and translate";
    EXPECT_THAT(stale, IsEmpty()) << "run the update_translations target";
}

}  // namespace
