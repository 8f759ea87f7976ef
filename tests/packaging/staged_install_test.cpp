// Checks what `cmake --install` puts under a staging folder (DESTDIR, prefix /usr): exactly the
// program's files, icons of the right sizes, files that the desktop's own validators accept, and
// a file type that the desktop maps to the entry presenting the script.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/packaging/installed_files.h"
#include "tests/support/child_process.h"
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAreArray;

// The staging folder and the application id come from macros that the build defines.
const fs::path kStaging = LUMACUE_STAGED_INSTALL;
const std::string kAppId = LUMACUE_APP_ID;

fs::path Staged(const std::string& relative) {
    return kStaging / relative;
}

// Paths are relative to `root`, so they compare directly with ExpectedInstalledFiles. Directories
// are left out.
std::vector<std::string> FilesUnder(const fs::path& root) {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory()) files.push_back(fs::relative(entry.path(), root).string());
    }
    return files;
}

// The defaulted == lets EXPECT_EQ compare two sizes field by field.
struct PngSize {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const PngSize&) const = default;
};

// The size in a PNG's header chunk; nullopt when the file is not a PNG.
std::optional<PngSize> ReadPngSize(const fs::path& file) {
    // The first 24 bytes hold the 8-byte signature, the header chunk's length and type, then the
    // width at offset 16 and the height at offset 20.
    std::array<unsigned char, 24> head{};
    std::ifstream stream(file, std::ios::binary);
    // A missing file, or one shorter than 24 bytes, fails the read and gives nullopt.
    if (!stream.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(std::begin(signature), std::end(signature), head.begin())) return std::nullopt;
    // The four bytes are read most significant first, so 00 00 01 00 is 256.
    const auto bigEndian = [&](int at) {
        return uint32_t(head[at]) << 24 | uint32_t(head[at + 1]) << 16 |
               uint32_t(head[at + 2]) << 8 | uint32_t(head[at + 3]);
    };
    return PngSize{bigEndian(16), bigEndian(20)};
}

TEST(StagedInstall, InstallsExactlyTheProgramAndItsDesktopFiles) {
    EXPECT_THAT(FilesUnder(kStaging), UnorderedElementsAreArray(ExpectedInstalledFiles()));
}

TEST(StagedInstall, EveryIconPictureHasTheSizeOfItsFolder) {
    // Two icons times the sizes in kIconSizes are checked, each under its own "NxN" folder.
    const std::string icons[] = {"apps/" + kAppId, "mimetypes/application-x-lumacue-script"};
    for (const std::string& context : icons) {
        for (int size : kIconSizes) {
            const std::string side = std::to_string(size);
            const fs::path png =
                Staged("usr/share/icons/hicolor/" + side + "x" + side + "/" + context + ".png");
            SCOPED_TRACE(png.string());
            const auto actual = ReadPngSize(png);
            // A picture that cannot be read stops the test here, before its size is taken.
            ASSERT_TRUE(actual.has_value());
            EXPECT_EQ(*actual, (PngSize{uint32_t(size), uint32_t(size)}));
        }
    }
}

TEST(StagedInstall, FilesPassTheDesktopsOwnValidators) {
    // The trailing slash lets the entry file names be appended directly.
    const std::string applications = Staged("usr/share/applications/").string();
    const struct {
        const char* what;
        std::vector<std::string> command;
    } validators[] = {
        {"menu entry", {"desktop-file-validate", applications + kAppId + ".desktop"}},
        {"present entry", {"desktop-file-validate", applications + kAppId + ".Present.desktop"}},
        // The tree check also matches the metainfo with its desktop entry and icon.
        {"software centre metadata", {"appstreamcli", "validate-tree", "--no-net", kStaging}},
        {"file type", {"xmllint", "--noout", Staged("usr/share/mime/packages/" + kAppId + ".xml")}},
        {"scalable icons",
         {"xmllint", "--noout", Staged("usr/share/icons/hicolor/scalable/apps/" + kAppId + ".svg"),
          Staged("usr/share/icons/hicolor/scalable/mimetypes/application-x-lumacue-script.svg")}},
        // The page goes to /dev/null; what man and groff complain about stays.
        {"manual page",
         {"sh", "-c", "man --warnings -l \"$1\" >/dev/null", "sh",
          Staged("usr/share/man/man1/lumacue.1.gz")}},
    };
    for (const auto& validator : validators) {
        SCOPED_TRACE(validator.what);
        int exitCode = -1;
        // Each validator must both exit with 0 and print no line that ProblemLines takes as an
        // error or a warning.
        const std::string report = RunCommandWithErrors(validator.command, &exitCode);
        EXPECT_EQ(exitCode, 0) << report;
        EXPECT_THAT(ProblemLines(report), IsEmpty()) << report;
    }
}

// The value of a key in a desktop entry, or nullopt when the entry lacks it.
std::optional<std::string> DesktopEntryValue(const fs::path& entry, const std::string& key) {
    // The file is read line by line and the first matching line wins. Groups within the entry are
    // not told apart.
    std::ifstream file(entry);
    for (std::string line; std::getline(file, line);) {
        // The "=" is part of the prefix, so "Name" does not match "Name[de]=" and "Name[de]" does
        // not match "Name=".
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return std::nullopt;
}

TEST(StagedInstall, MenuEntriesAndMetadataSpeakGerman) {
    const std::string applications = Staged("usr/share/applications/").string();
    const struct {
        std::string entry;
        const char* key;
    } keys[] = {
        {kAppId + ".desktop", "Name[de]"},
        {kAppId + ".desktop", "GenericName[de]"},
        {kAppId + ".desktop", "Comment[de]"},
        {kAppId + ".desktop", "Keywords[de]"},
        {kAppId + ".Present.desktop", "Name[de]"},
        {kAppId + ".Present.desktop", "GenericName[de]"},
        {kAppId + ".Present.desktop", "Comment[de]"},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.entry + " " + k.key);
        const std::optional<std::string> value = DesktopEntryValue(applications + k.entry, k.key);
        ASSERT_TRUE(value.has_value());
        // The German key must be present and also hold a value.
        EXPECT_FALSE(value->empty());
    }

    // Every English text of the metadata has its German one beside it.
    const std::string metainfo = Staged("usr/share/metainfo/" + kAppId + ".metainfo.xml").string();
    const std::string mime = Staged("usr/share/mime/packages/" + kAppId + ".xml").string();
    // xmllint prints the count followed by a newline, which is why the counts are compared as text
    // such as "0\n".
    const auto count = [](const std::string& file, const std::string& path) {
        return RunCommand({"xmllint", "--xpath", "count(" + path + ")", file});
    };
    const struct {
        const char* what;
        std::string file;
        const char* english;
        const char* german;
    } texts[] = {
        {"summary", metainfo, "/component/summary[not(@xml:lang)]",
         "/component/summary[@xml:lang='de']"},
        {"paragraphs", metainfo, "/component/description/p[not(@xml:lang)]",
         "/component/description/p[@xml:lang='de']"},
        {"list items", metainfo, "/component/description/ul/li[not(@xml:lang)]",
         "/component/description/ul/li[@xml:lang='de']"},
        {"file type", mime, "//*[local-name()='comment'][not(@xml:lang)]",
         "//*[local-name()='comment'][@xml:lang='de']"},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(t.what);
        const std::string english = count(t.file, t.english);
        // There must be at least one English text, and the German count must equal the English
        // one.
        EXPECT_NE(english, "0\n");
        EXPECT_EQ(count(t.file, t.german), english);
    }
}

// The keys of README's table "| Key | Effect |", as written there without backticks:
//   "| 0 … 9 | scroll speed ... |" -> "0 ... 9" (the manual page writes the ellipsis in ASCII)
std::vector<std::string> ReadmeKeys() {
    // README is read from the source folder named by the LUMACUE_SOURCE_DIR environment variable.
    std::ifstream readme(std::string(std::getenv("LUMACUE_SOURCE_DIR")) + "/README.md");
    std::vector<std::string> keys;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // The header row starts the table. The first line after it that does not begin with '|'
        // ends it, and the "|-" separator row is skipped.
        if (line.rfind("| Key |", 0) == 0) {
            inTable = true;
        } else if (inTable && (line.empty() || line[0] != '|')) {
            break;
        } else if (inTable && line.rfind("|-", 0) != 0) {
            std::string key;
            // Only the first cell is kept, with its backticks dropped: "| `F5` | start |" gives "
            // F5 ".
            for (char c : line.substr(1, line.find('|', 1) - 1)) {
                if (c != '`') key += c;
            }
            // Spaces are trimmed from both ends of the key.
            key = key.substr(key.find_first_not_of(' '));
            key.erase(key.find_last_not_of(' ') + 1);
            // The ellipsis is several bytes in UTF-8, and size() of that literal replaces all of
            // them with the three ASCII dots.
            if (const auto at = key.find("…"); at != std::string::npos) {
                key.replace(at, std::string("…").size(), "...");
            }
            keys.push_back(key);
        }
    }
    return keys;
}

// The version is set once, in the build; every document that names it must agree.
TEST(StagedInstall, DocumentsNameTheProjectVersion) {
    const std::string version = LUMACUE_VERSION;
    const std::string date = LUMACUE_RELEASE_DATE;
    // The first line of the unpacked page is its .TH header, which carries the date and the
    // version.
    const std::string page = RunCommand({"sh", "-c", "gzip -dc \"$1\" | head -n 1", "sh",
                                         Staged("usr/share/man/man1/lumacue.1.gz").string()});
    EXPECT_EQ(page,
              ".TH LUMACUE 1 \"" + date + "\" \"Lumacue Pro " + version + "\" \"User Commands\"\n");
    // release[1] is the first release listed in the metadata, and its version must be the build's.
    const std::string release =
        RunCommand({"xmllint", "--xpath", "string(//releases/release[1]/@version)",
                    Staged("usr/share/metainfo/" + kAppId + ".metainfo.xml").string()});
    EXPECT_EQ(release, version + "\n");
    const std::string released =
        RunCommand({"xmllint", "--xpath", "string(//releases/release[1]/@date)",
                    Staged("usr/share/metainfo/" + kAppId + ".metainfo.xml").string()});
    EXPECT_EQ(released, date + "\n");
    const std::string changelog =
        RunCommand({"sh", "-c", "gzip -dc \"$1\" | head -n 1", "sh",
                    Staged("usr/share/doc/lumacue/changelog.gz").string()});
    // The changelog must open with a Debian-style entry for this version.
    EXPECT_THAT(changelog, ::testing::StartsWith("lumacue (" + version + ")"));
}

TEST(ManualPage, ExplainsEveryPresentationKeyTheReadmeLists) {
    const std::vector<std::string> keys = ReadmeKeys();
    ASSERT_FALSE(keys.empty());
    // LC_ALL=C and MANWIDTH=200 fix the language and the line width of the rendered page, so each
    // key's tag keeps to the form parsed below.
    const std::string page = RunCommand({"env", "LC_ALL=C", "MANWIDTH=200", "man", "-l",
                                         Staged("usr/share/man/man1/lumacue.1.gz").string()});
    // The section runs from the KEYS heading up to the FILES heading.
    const auto begin = page.find("\nKEYS\n");
    const auto end = page.find("\nFILES\n");
    ASSERT_NE(begin, std::string::npos) << page;
    ASSERT_NE(end, std::string::npos) << page;
    // Each key is the tag of a paragraph: alone on its line, or two blanks before the text.
    std::istringstream section(page.substr(begin, end - begin));
    std::vector<std::string> tags;
    for (std::string line; std::getline(section, line);) {
        // Leading spaces are removed, and the text before the first double space is the tag. "
        // F5  start" gives "F5", and a line without a double space is kept whole.
        line.erase(0, line.find_first_not_of(' '));
        tags.push_back(line.substr(0, line.find("  ")));
    }
    for (const std::string& key : keys) {
        EXPECT_THAT(tags, ::testing::Contains(key)) << page.substr(begin, end - begin);
    }
}

// Builds the MIME and desktop caches over the staged files, as Debian's triggers do on the
// installed ones, and asks GIO (what GNOME's file manager uses) about a script file.
class DesktopDatabase : public ::testing::Test {
protected:
    // The staged mime and applications folders are copied into the temporary share folder, and
    // their caches are built there, outside the system's folders.
    void SetUp() override {
        const fs::path share = m_folder.path() + "/share";
        fs::create_directories(share);
        fs::copy(Staged("usr/share/mime"), share / "mime", fs::copy_options::recursive);
        fs::copy(Staged("usr/share/applications"), share / "applications",
                 fs::copy_options::recursive);
        // An ASSERT in SetUp stops the test before its body runs if either cache cannot be built.
        ASSERT_EQ(RunQuiet({"update-mime-database", (share / "mime").string()}), 0);
        ASSERT_EQ(RunQuiet({"update-desktop-database", (share / "applications").string()}), 0);
    }

    // Runs `command` with only the staged data (and the system's) visible to it.
    std::string Ask(const std::vector<std::string>& command) {
        // The XDG folders point into the temporary folder, so a user's own types, entries and
        // defaults cannot change the answers. The system's /usr/share is still searched after the
        // staged share folder.
        std::vector<std::string> line = {
            "env",
            "XDG_DATA_HOME=" + m_folder.File("home"),
            "XDG_CONFIG_HOME=" + m_folder.File("home"),
            "XDG_CONFIG_DIRS=" + m_folder.File("home"),
            "XDG_DATA_DIRS=" + m_folder.File("share") + ":/usr/share",
            // GIO offers only entries whose program it finds.
            "PATH=" + Staged("usr/bin").string() + ":/usr/bin:/bin",
        };
        line.insert(line.end(), command.begin(), command.end());
        return RunCommand(line);
    }

    // The output is thrown away and only the exit code is kept.
    static int RunQuiet(const std::vector<std::string>& command) {
        int exitCode = -1;
        RunCommandWithErrors(command, &exitCode);
        return exitCode;
    }

    // The temporary folder holds the copied share folders, the empty home and the script files
    // that the tests create.
    TemporaryFolder m_folder;
};

TEST_F(DesktopDatabase, ScriptFileHasItsOwnTypeAndIcon) {
    // The name includes a space, and it is passed to gio as one argument.
    const std::string script = m_folder.File("my talk.tpt");
    std::ofstream(script, std::ios::binary)
        << "0\r\n16777215\r\n46\r\n5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
    const std::string info =
        Ask({"gio", "info", "-a", "standard::content-type,standard::icon", script});
    EXPECT_THAT(info, ::testing::HasSubstr("standard::content-type: application/x-lumacue-script"));
    EXPECT_THAT(info, ::testing::HasSubstr("standard::icon: application-x-lumacue-script,"));
}

TEST_F(DesktopDatabase, OpeningAScriptPresentsIt) {
    // "Default application for “application/x-lumacue-script”: <entry>"
    const std::string report = Ask({"gio", "mime", "application/x-lumacue-script"});
    // Only the last line that begins with "Default application" is kept, and it must name the
    // entry that presents scripts.
    std::istringstream lines(report);
    std::string defaultLine;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("Default application", 0) == 0) defaultLine = line;
    }
    EXPECT_THAT(defaultLine, ::testing::EndsWith(": " + kAppId + ".Present.desktop")) << report;
}

// A word processor's document can be presented from the file manager too ("Open with").
TEST_F(DesktopDatabase, DocumentsCanBePresented) {
    const char* types[] = {
        "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
        "application/vnd.oasis.opendocument.text",
        "application/rtf",
        "application/pdf",
        "application/vnd.openxmlformats-officedocument.presentationml.presentation",
        "application/vnd.oasis.opendocument.presentation"};
    for (const char* type : types) {
        // For each document type, the entry that presents files must appear among the applications
        // gio lists for that type.
        SCOPED_TRACE(type);
        // "Registered applications:\n\t<entry>\n…"
        EXPECT_THAT(Ask({"gio", "mime", type}), ::testing::HasSubstr(kAppId + ".Present.desktop"));
    }
}

}  // namespace
