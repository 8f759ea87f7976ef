#include "app/script_to_present.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include <unistd.h>

#include "editor/operator/presented_script.h"
#include "editor/text/legacy_encoding.h"
#include "platform/desktop.h"
#include "script/run_records.h"
#include "script/script_file.h"
#include "script/script_settings.h"
#include "script/script_shape.h"

namespace {

bool IsOwnPresentedScript(const std::string& path) {
    try {
        return IsPresentedScript(path, LocalDataFolder());
    } catch (const std::exception&) {
        return false;  // no data folder: no file of ours can be there
    }
}

}  // namespace

LoadedScript LoadScriptToPresent(const std::string& path) {
    StringList script = ReadScriptFile(path);
    if (IsOwnPresentedScript(path)) ::unlink(path.c_str());
    // A file has no signature; one that does not read as a script would put whatever it holds
    // in front of the speaker.
    if (const std::optional<std::string> reason = WhyNotAScript(script)) {
        throw std::runtime_error("\"" + path + "\" is not a script: " + *reason + ".");
    }
    LoadedScript loaded;
    StringListToVars(script, loaded.settings);
    MakeLinesUtf8(script);
    loaded.text = SeparateRunMarkup(script);
    return loaded;
}
