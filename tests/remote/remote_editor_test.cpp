/*
 * Checks two editor pieces behind remote control. ReadingWords gives the text a phone shows from
 * the reading position onward, and the remote options are kept in the user settings and edited in
 * the presentation options dialog. TPrivateSettings keeps the settings these tests write away from
 * other tests.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTextDocument>

#include "editor/operator/reading_words.h"
#include "editor/options/presentation_options_dialog.h"
#include "editor/options/remote_options_section.h"
#include "remote/remote_options.h"
#include "tests/remote/private_settings.h"

namespace {

TEST(ReadingWords, AreTwoLinesOfTheEditorsTextFromTheReadingLineOn) {
    QTextDocument document;
    document.setPlainText(
        "Good evening and welcome to the news\n"
        "\n"
        "A long line that goes on and on far beyond what fits on a phone in one line of text, "
        "and then on for a second line and further still, past what two lines of a phone hold\n"
        "Short one.\n"
        "The end");
    struct Case {
        std::optional<int64_t> paragraph;
        std::optional<int64_t> offset;
        const char* words;
    } cases[] = {
        {0, 0,
         "Good evening and welcome to the news A long line that goes on and on far beyond what "
         "fits on a phone in one line of…"},
        {0, 5,
         "evening and welcome to the news A long line that goes on and on far beyond what fits "
         "on a phone in one line of text, and…"},
        {1, 0, ""},
        {2, 0,
         "A long line that goes on and on far beyond what fits on a phone in one line of text, "
         "and then on for a second line and…"},
        {2, 134, "past what two lines of a phone hold Short one. The end"},
        {4, 0, "The end"},
        {2, 400, ""},
        {9, 0, ""},
        {std::nullopt, std::nullopt, ""},
    };
    // Paragraphs are joined by a space and empty ones skipped, and the text starts at the offset,
    // so 5 lands on "evening". A cut made at a word boundary ends in "…". An empty paragraph at
    // the position, an offset or paragraph past the end, or no position at all gives nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        PresentationState state;
        state.paragraph = c.paragraph;
        state.paragraphOffset = c.offset;
        const QString words = ReadingWords(document, state);
        EXPECT_EQ(words, QString::fromUtf8(c.words));
        // The limit holds the text itself plus one character for the ellipsis.
        EXPECT_LE(words.size(), kMostReadingWordsCharacters + 1);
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
    // The address box keeps each address as its item data, so it is picked by value.
    section.address->setCurrentIndex(section.address->findData(QString("127.0.0.1")));
    SaveRemoteOptions(section.Options());
    EXPECT_EQ(LoadRemoteOptions(),
              (RemoteOptions{.enabled = true, .port = 50123, .address = "127.0.0.1"}));

    // A saved address the computer no longer has stays chosen, marked so.
    SaveRemoteOptions({.enabled = true, .port = 50123, .address = "10.254.254.254"});
    // An address the computer does not have is still loaded and kept, and its item says it is not
    // present.
    PresentationOptionsDialog again({}, {});
    EXPECT_EQ(again.remote->Options().address, "10.254.254.254");
    EXPECT_THAT(again.remote->address->currentText().toStdString(),
                ::testing::HasSubstr("not present"));
}

}  // namespace
