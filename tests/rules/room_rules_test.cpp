// The source tree's rooms and which way they call: each folder includes only the rooms below it.
// A row names a folder (with the subfolders it leaves to rows of their own) and the include
// prefixes its files may not use; the test lists every include that breaks a row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

struct RoomRule {
    std::string folder;                     // relative to the source tree
    std::vector<std::string> except;        // subfolders of `folder` that rows of their own cover
    std::vector<std::string> forbidden;     // include prefixes, e.g. "editor/"
    std::vector<std::string> allowed = {};  // prefixes within a forbidden one that stay allowed
};

std::vector<std::string> AllBut(const std::vector<std::string>& rooms, const std::string& own) {
    std::vector<std::string> others;
    for (const std::string& room : rooms) {
        if (room != own) others.push_back(room);
    }
    return others;
}

std::vector<RoomRule> Rules() {
    // The layers, top down: app, then editor, presenter and remote, then control, then script,
    // then platform. speech and documents sit beside the layers that use them.
    const std::vector<std::string> aboveControl = {"app/", "editor/", "presenter/", "remote/"};
    std::vector<RoomRule> rules = {
        {"control", {}, aboveControl},
        {"script", {}, {"app/", "editor/", "presenter/", "remote/", "control/", "speech/"}},
        {"platform",
         {},
         {"app/", "editor/", "presenter/", "remote/", "control/", "script/", "speech/",
          "documents/"}},
        {"speech", {}, {"app/", "editor/", "presenter/", "remote/"}},
        {"documents", {}, {"app/", "editor/", "presenter/", "remote/", "control/", "speech/"}},
        {"presenter", {}, {"app/", "editor/", "remote/"}},
        {"remote", {}, {"app/", "editor/", "presenter/", "speech/"}},
        {"editor",
         {"window", "text", "widgets", "writing", "recovery", "operator", "remote", "options"},
         {"app/", "presenter/"}},
        {"editor/window", {}, {"app/", "presenter/"}},
        // The presentation's core is plain C++: no Qt, no OpenGL, nothing of the layer above it.
        {"presenter/core",
         {},
         {"presenter/", "app/", "editor/", "remote/", "Q", "GL/"},
         {"presenter/core/"}},
    };
    // The editor's feature rooms include text/, widgets/ and the layers below the editor, never
    // the window or each other; text/ includes widgets/ only; widgets/ no other room.
    const std::vector<std::string> featureRooms = {"writing", "recovery", "operator", "remote",
                                                   "options"};
    for (const std::string& room : featureRooms) {
        std::vector<std::string> forbidden = {"editor/window/", "app/", "presenter/"};
        for (const std::string& other : AllBut(featureRooms, room)) {
            forbidden.push_back("editor/" + other + "/");
        }
        rules.push_back({"editor/" + room, {}, forbidden});
    }
    std::vector<std::string> aboveText = {"editor/window/", "app/", "presenter/"};
    for (const std::string& room : featureRooms) aboveText.push_back("editor/" + room + "/");
    rules.push_back({"editor/text", {}, aboveText});
    aboveText.push_back("editor/text/");
    rules.push_back({"editor/widgets", {}, aboveText});
    return rules;
}

struct Include {
    std::string file;  // relative to the source tree
    int line;
    std::string target;
};

std::vector<Include> IncludesIn(const fs::path& tree, const RoomRule& rule) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    const fs::path root = tree / rule.folder;
    for (auto entry = fs::recursive_directory_iterator(root);
         entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = fs::relative(entry->path(), root);
        if (entry->is_directory() && entry.depth() == 0 &&
            std::find(rule.except.begin(), rule.except.end(), relative.string()) !=
                rule.except.end()) {
            entry.disable_recursion_pending();
            continue;
        }
        const std::string extension = entry->path().extension().string();
        if (!entry->is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
        std::ifstream source(entry->path());
        std::string text;
        for (int line = 1; std::getline(source, text); ++line) {
            std::smatch match;
            if (std::regex_search(text, match, kInclude)) {
                found.push_back({fs::relative(entry->path(), tree).string(), line, match[1]});
            }
        }
    }
    return found;
}

// "file:line includes target" for each include of `tree` that a rule forbids.
std::vector<std::string> BrokenRules(const fs::path& tree, const std::vector<RoomRule>& rules) {
    std::vector<std::string> broken;
    for (const RoomRule& rule : rules) {
        if (!fs::is_directory(tree / rule.folder)) {
            broken.push_back(rule.folder + " is no folder of the tree");
            continue;
        }
        for (const Include& include : IncludesIn(tree, rule)) {
            const auto startsIt = [&](const std::string& prefix) {
                return include.target.starts_with(prefix);
            };
            if (std::ranges::none_of(rule.allowed, startsIt)) {
                for (const std::string& prefix : rule.forbidden) {
                    if (!startsIt(prefix)) continue;
                    broken.push_back(include.file + ":" + std::to_string(include.line) +
                                     " includes " + include.target);
                }
            }
        }
    }
    return broken;
}

fs::path SourceTree() {
    const char* tree = std::getenv("LUMACUE_SOURCE_DIR");
    return tree != nullptr ? fs::path(tree) : fs::path();
}

TEST(RoomRules, EveryIncludeGoesDownhill) {
    ASSERT_FALSE(SourceTree().empty()) << "LUMACUE_SOURCE_DIR is not set";
    EXPECT_THAT(BrokenRules(SourceTree(), Rules()), IsEmpty());
}

// The check itself: a tree with one upward include in a room and one in a subfolder that a row
// of its own covers.
TEST(RoomRules, AnUpwardIncludeIsNamedWithItsPlace) {
    const fs::path tree = fs::temp_directory_path() / ("room-rules-" + std::to_string(::getpid()));
    fs::create_directories(tree / "editor/writing");
    fs::create_directories(tree / "editor/window");
    fs::create_directories(tree / "editor/text");
    std::ofstream(tree / "editor/writing/spelling.cpp")
        << "#include \"editor/text/text_search.h\"\n#include \"editor/window/form_dialog.h\"\n";
    std::ofstream(tree / "editor/window/form.cpp") << "#include \"editor/writing/spelling.h\"\n";
    std::ofstream(tree / "editor/text/control.h")
        << "  #  include <editor/remote/panel.h>\n#include \"editor/remote/qr.h\"\n";
    const std::vector<RoomRule> rules = {
        {"editor", {"writing", "text"}, {"app/"}},
        {"editor/writing", {}, {"editor/window/"}},
        {"editor/text", {}, {"editor/remote/"}, {"editor/remote/qr"}},
    };
    const std::vector<std::string> broken = BrokenRules(tree, rules);
    fs::remove_all(tree);
    EXPECT_THAT(broken,
                ElementsAre("editor/writing/spelling.cpp:2 includes editor/window/form_dialog.h",
                            "editor/text/control.h:1 includes editor/remote/panel.h"));
}

}  // namespace
