// Checks the Debian package that `cpack -G DEB` builds: its files are the install's files, its
// dependencies name the package of every library the program links, its control fields
// describe it, and lintian finds nothing wrong with it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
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

// The folder comes from a macro that the build defines.
const fs::path kPackageFolder = LUMACUE_PACKAGE_FOLDER;

// The folder is scanned on every call. An empty path comes back when there is no .deb or more than
// one, and each test's ASSERT stops on that.
fs::path ThePackage() {
    std::vector<fs::path> packages;
    for (const auto& entry : fs::directory_iterator(kPackageFolder)) {
        if (entry.path().extension() == ".deb") packages.push_back(entry.path());
    }
    return packages.size() == 1 ? packages.front() : fs::path();
}

// dpkg-deb prints the field's value followed by newlines, and those are stripped so values compare
// as plain text.
std::string ControlField(const std::string& field) {
    std::string value = RunCommand({"dpkg-deb", "--field", ThePackage().string(), field});
    while (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

// "libc6 (>= 2.34), libglut3.12 (>= 3.4.0) | freeglut3" -> {"libc6", "libglut3.12", "freeglut3"}
std::set<std::string> PackageNames(const std::string& relationField) {
    // Names collect as characters arrive. A comma, a pipe, a space or '(' ends the name built so
    // far.
    std::set<std::string> names;
    std::string name;
    bool inVersion = false;
    // The appended comma makes sure the last name in the field is stored too.
    for (char c : relationField + ",") {
        // Characters after '(' are not added to any name while inVersion is set, which keeps
        // version numbers out of the set.
        if (c == '(') inVersion = true;
        if (c == ')') inVersion = false;
        if (c == ',' || c == '|' || c == ' ' || c == '(') {
            if (!name.empty()) names.insert(name);
            name.clear();
        } else if (!inVersion) {
            name += c;
        }
    }
    return names;
}

// The packages that hold the shared libraries an executable names directly (DT_NEEDED).
std::set<std::string> PackagesOfLinkedLibraries(const fs::path& executable) {
    // The multiarch folder name, with its trailing newline removed, goes into each search pattern
    // so that only the host architecture's copy of a library matches.
    std::string multiarch = RunCommand({"dpkg-architecture", "-qDEB_HOST_MULTIARCH"});
    multiarch.erase(multiarch.find_last_not_of('\n') + 1);
    std::vector<std::string> search = {"dpkg-query", "--search"};
    // objdump -p prints the dynamic section, where each needed library appears on its own line as
    // "NEEDED <soname>".
    std::istringstream headers(RunCommand({"objdump", "-p", executable.string()}));
    for (std::string line; std::getline(headers, line);) {
        std::istringstream words(line);
        std::string tag, library;
        // Only lines whose first word is NEEDED add a pattern. Every other header line is passed
        // over.
        if (words >> tag >> library && tag == "NEEDED") {
            search.push_back("*/" + multiarch + "/" + library);
        }
    }
    // One search for all: "libqt6widgets6:amd64: /usr/lib/x86_64-linux-gnu/libQt6Widgets.so.6"
    std::set<std::string> packages;
    // All patterns go to one dpkg-query call. Each output line begins with "package:arch:", so
    // everything up to the first ':' is the package name.
    std::istringstream owners(RunCommand(search));
    for (std::string line; std::getline(owners, line);) {
        packages.insert(line.substr(0, line.find(':')));
    }
    return packages;
}

TEST(DebianPackage, HoldsExactlyTheInstalledFilesOwnedByRoot) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    // "-rwxr-xr-x root/root    222736 2026-12-17 00:29 ./usr/bin/lumacue"
    std::istringstream listing(RunCommand({"dpkg-deb", "--contents", ThePackage().string()}));
    // Each line of `dpkg-deb --contents` is split into words, and the sixth word is the path.
    std::vector<std::string> files;
    for (std::string line; std::getline(listing, line);) {
        std::istringstream words(line);
        std::string mode, owner, size, date, time, path;
        words >> mode >> owner >> size >> date >> time >> path;
        SCOPED_TRACE(line);
        EXPECT_EQ(owner, "root/root");
        // Directories must be owned by root too, but they are not checked for mode and are not
        // listed as files.
        if (mode.front() == 'd') continue;
        // The listing writes paths with a leading "./", and it is stripped to match the relative
        // paths of ExpectedInstalledFiles.
        const std::string file = path.substr(path.rfind("./", 0) == 0 ? 2 : 0);
        // Only the program is executable. Every other file must be readable by all and writable
        // only by root.
        EXPECT_EQ(mode, file == "usr/bin/lumacue" ? "-rwxr-xr-x" : "-rw-r--r--");
        files.push_back(file);
    }
    EXPECT_THAT(files, UnorderedElementsAreArray(ExpectedInstalledFiles()));
}

TEST(DebianPackage, DependsOnThePackageOfEveryLinkedLibrary) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    TemporaryFolder unpacked;
    // The package is unpacked into a temporary folder so objdump can read the program it holds.
    RunCommand({"dpkg-deb", "--extract", ThePackage().string(), unpacked.path()});
    const std::set<std::string> needed =
        PackagesOfLinkedLibraries(unpacked.File("usr/bin/lumacue"));
    // Qt's widgets library must be among the packages found. If the search found nothing, the loop
    // below would check nothing and pass.
    ASSERT_THAT(needed, ::testing::Contains("libqt6widgets6"));

    const std::set<std::string> depends = PackageNames(ControlField("Depends"));
    for (const std::string& package : needed) {
        SCOPED_TRACE(package);
        EXPECT_TRUE(depends.count(package)) << "Depends: " << ControlField("Depends");
    }
}

TEST(DebianPackage, ControlFieldsDescribeTheProgram) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    // The expected Architecture is the one dpkg reports for the machine running the test, with the
    // newline removed.
    std::string architecture = RunCommand({"dpkg", "--print-architecture"});
    architecture.erase(architecture.find_last_not_of('\n') + 1);
    const struct {
        const char* field;
        std::string expected;
    } fields[] = {
        {"Package", "lumacue"},   {"Architecture", architecture}, {"Section", "video"},
        {"Priority", "optional"}, {"Version", LUMACUE_VERSION},
    };
    for (const auto& row : fields) {
        SCOPED_TRACE(row.field);
        EXPECT_EQ(ControlField(row.field), row.expected);
    }
    // The Maintainer field must have the form "name <address>".
    EXPECT_THAT(ControlField("Maintainer"), ::testing::MatchesRegex(".+ <.+@.+>"));
    EXPECT_THAT(ControlField("Description"), ::testing::StartsWith("teleprompter"));
}

TEST(DebianPackage, LintianReportsNoErrorOrWarning) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    int exitCode = -1;
    const std::string report =
        RunCommandWithErrors({"lintian", "-I", ThePackage().string()}, &exitCode);
    EXPECT_EQ(exitCode, 0) << report;
    EXPECT_THAT(ProblemLines(report), IsEmpty()) << report;
    // Hardening tags are refused even when they appear only as information lines, which
    // ProblemLines skips.
    EXPECT_THAT(report, ::testing::Not(::testing::HasSubstr("hardening-"))) << report;
}

// Built as Debian builds its packages: relocations bound at start (BIND_NOW), a position-
// independent executable, fortified library calls.
TEST(DebianPackage, TheProgramIsHardened) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    TemporaryFolder unpacked;
    RunCommand({"dpkg-deb", "--extract", ThePackage().string(), unpacked.path()});
    const std::string program = unpacked.File("usr/bin/lumacue");
    const std::string dynamic = RunCommand({"readelf", "--dynamic", program});
    // BIND_NOW and the PIE flag appear in the dynamic section that readelf prints.
    EXPECT_THAT(dynamic, ::testing::HasSubstr("BIND_NOW"));
    EXPECT_THAT(dynamic, ::testing::HasSubstr("PIE"));
    // A GNU_RELRO program header marks data that becomes read-only after relocation.
    EXPECT_THAT(RunCommand({"readelf", "--program-headers", program}),
                ::testing::HasSubstr("GNU_RELRO"));
    // Fortified calls show up as undefined symbols of the form __name_chk, for example
    // __memcpy_chk.
    EXPECT_THAT(RunCommand({"nm", "--dynamic", "--undefined-only", program}),
                ::testing::ContainsRegex("__[a-z]+_chk"));
}

// What makes the program whole without being needed to run it: a spelling dictionary, the fonts
// for scripts the default face lacks, what opens the help link, and the English speech model that
// following the reader's voice needs.
TEST(DebianPackage, RecommendsTheDictionaryFontsAndOpener) {
    ASSERT_FALSE(ThePackage().empty()) << "no single .deb in " << kPackageFolder;
    // The Recommends field is split the same way as Depends, and every listed package must be
    // among its names.
    const std::set<std::string> recommends = PackageNames(ControlField("Recommends"));
    for (const char* package :
         {"hunspell-en-us", "hunspell-dictionary", "fonts-lohit-deva", "fonts-tlwg-garuda-otf",
          "fonts-noto-color-emoji", "xdg-utils", "pocketsphinx-en-us"}) {
        SCOPED_TRACE(package);
        EXPECT_TRUE(recommends.count(package)) << "Recommends: " << ControlField("Recommends");
    }
}

}  // namespace
