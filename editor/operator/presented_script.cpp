/*
 * Names, recognises and clears away the script files written for each Start. Files are made
 * through CreatePrivateFile with a fixed prefix and suffix. A file is recognised only when its
 * name matches the pattern and it lies directly in the given folder.
 */
#include "editor/operator/presented_script.h"

#include <filesystem>
#include <regex>
#include <system_error>

#include "platform/file_io.h"

namespace {

constexpr char kPrefix[] = "lumacue-start-";
constexpr char kSuffix[] = ".tpt";

bool IsPresentedScriptName(const std::string& name) {
    // regex_match needs the whole name to match: the prefix, then exactly six letters or digits,
    // then ".tpt".
    static const std::regex pattern(std::string(kPrefix) + "[A-Za-z0-9]{6}\\.tpt");
    return std::regex_match(name, pattern);
}

}  // namespace

std::string CreatePresentedScript(const std::string& folder) {
    return CreatePrivateFile(folder, kPrefix, kSuffix);
}

bool IsPresentedScript(const std::string& path, const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves ".." and links in the parts that exist, so two spellings of the
    // same folder compare equal.
    const fs::path file = fs::weakly_canonical(path, error);
    if (error) return false;
    fs::path home = fs::weakly_canonical(folder, error);
    if (error) return false;
    if (!home.has_filename()) home = home.parent_path();  // "/data/" names the folder "/data"
    return file.parent_path() == home && IsPresentedScriptName(file.filename().string());
}

void RemoveStalePresentedScripts(const std::string& folder, std::chrono::minutes age) {
    namespace fs = std::filesystem;
    std::error_code error;
    const auto oldest = fs::file_time_type::clock::now() - age;
    // An error reading the folder ends the loop, while an error on one entry only skips that
    // entry.
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        std::error_code entryError;
        // Skipped: names that don't match, anything that is not a regular file, files written
        // after the cutoff, and entries whose status cannot be read.
        if (!IsPresentedScriptName(entry->path().filename().string()) ||
            !entry->is_regular_file(entryError) || entry->last_write_time(entryError) > oldest ||
            entryError) {
            continue;
        }
        fs::remove(entry->path(), entryError);
    }
}
