#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTextDocument>

#include "editor/presentation_options_dialog.h"
#include "editor/reading_words.h"
#include "editor/remote_options_section.h"
#include "remote/remote_options.h"
#include "tests/remote/private_settings.h"

namespace {

TEST(ReadingWords, AreTheReadingLinesTextFromTheEditor) {
    QTextDocument document;
    document.setPlainText(
        "Good evening and welcome to the news\n"
        "\n"
        "A long line that goes on and on far beyond what fits on a phone in one line of text\n");
    struct Case {
        std::optional<int64_t> paragraph;
        std::optional<int64_t> offset;
        const char* words;
    } cases[] = {
        {0, 0, "Good evening and welcome to the news"},
        {0, 5, "evening and welcome to the news"},
        {1, 0, ""},
        {2, 0, "A long line that goes on and on far beyond what fits on a…"},
        {2, 200, ""},
        {9, 0, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PresentationState state;
        state.paragraph = c.paragraph;
        state.paragraphOffset = c.offset;
        EXPECT_EQ(ReadingWords(document, state), QString::fromUtf8(c.words));
    }
}

TEST(RemoteOptions, OffByDefaultAndKeptAsChosenInThePresentationOptions) {
    TPrivateSettings settings;
    EXPECT_EQ(LoadRemoteOptions(), RemoteOptions{});
    EXPECT_FALSE(RemoteOptions{}.enabled);

    PresentationOptionsDialog dialog({}, {});
    RemoteOptionsSection& section = *dialog.remote;
    EXPECT_FALSE(section.isChecked());
    EXPECT_EQ(section.port->value(), kDefaultRemotePort);
    section.setChecked(true);
    section.port->setValue(50123);
    section.address->setCurrentIndex(section.address->findData(QString("127.0.0.1")));
    SaveRemoteOptions(section.Options());
    EXPECT_EQ(LoadRemoteOptions(),
              (RemoteOptions{.enabled = true, .port = 50123, .address = "127.0.0.1"}));

    // A saved address the computer no longer has stays chosen, marked so.
    SaveRemoteOptions({.enabled = true, .port = 50123, .address = "10.254.254.254"});
    PresentationOptionsDialog again({}, {});
    EXPECT_EQ(again.remote->Options().address, "10.254.254.254");
    EXPECT_THAT(again.remote->address->currentText().toStdString(),
                ::testing::HasSubstr("not present"));
}

}  // namespace
