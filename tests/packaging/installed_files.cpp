/*
 * Shared helpers for the packaging tests. ExpectedInstalledFiles builds the file list the staged
 * install and the Debian package are each compared against. RunCommandWithErrors and ProblemLines
 * together turn a tool's combined output into the lines that report an error or a warning.
 */
#include "tests/packaging/installed_files.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "tests/support/child_process.h"

std::vector<std::string> ExpectedInstalledFiles() {
    // Every desktop file, the metadata file and each icon is named after the application id that
    // the build defines.
    const std::string id = LUMACUE_APP_ID;
    std::vector<std::string> files = {
        "usr/bin/lumacue",
        "usr/share/applications/" + id + ".desktop",
        "usr/share/applications/" + id + ".Present.desktop",
        "usr/share/mime/packages/" + id + ".xml",
        "usr/share/metainfo/" + id + ".metainfo.xml",
        "usr/share/man/man1/lumacue.1.gz",
        "usr/share/doc/lumacue/copyright",
        "usr/share/doc/lumacue/changelog.gz",
        "usr/share/icons/hicolor/scalable/apps/" + id + ".svg",
        "usr/share/icons/hicolor/scalable/mimetypes/application-x-lumacue-script.svg",
    };
    // Each size adds two PNGs, the program icon and the script icon, so seven sizes add fourteen
    // paths to the ten fixed ones.
    for (int size : kIconSizes) {
        const std::string folder =
            "usr/share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size);
        files.push_back(folder + "/apps/" + id + ".png");
        files.push_back(folder + "/mimetypes/application-x-lumacue-script.png");
    }
    return files;
}

std::string RunCommandWithErrors(std::vector<std::string> command, int* exitCode) {
    // "sh" becomes $0, and the quoted "$@" runs the original command with each argument whole, so
    // paths with spaces survive. 2>&1 sends error output into the captured stream.
    command.insert(command.begin(), {"sh", "-c", "\"$@\" 2>&1", "sh"});
    return RunCommand(command, exitCode);
}

std::vector<std::string> ProblemLines(const std::string& report) {
    std::vector<std::string> problems;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::string lower = line;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        // Lowercasing first lets both "E: " and "e: " count as tags.
        const bool tagged = lower.rfind("e: ", 0) == 0 || lower.rfind("w: ", 0) == 0;
        // Lintian's information and pedantic tags ("I: lumacue: spelling-error-in-binary ...")
        // are notes, whatever words their names hold.
        const bool note = lower.rfind("i: ", 0) == 0 || lower.rfind("p: ", 0) == 0;
        if (note) continue;
        // Untagged lines also count when they mention an error or a warning, for example a
        // validator's "x.desktop: error: …".
        if (tagged || lower.find("error") != std::string::npos ||
            lower.find("warning") != std::string::npos) {
            problems.push_back(line);
        }
    }
    return problems;
}
