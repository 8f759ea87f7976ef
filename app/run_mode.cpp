/*
 * Turns the command line into a StartupRequest and tells, before Qt starts, whether any display
 * can be reached. ChooseRunMode reads the arguments as given; TargetSecondsOf parses the optional
 * argument 3 and turns anything malformed or out of range into no target.
 */
#include "app/run_mode.h"

#include <QCoreApplication>

#include <charconv>

namespace {

std::optional<int32_t> TargetSecondsOf(const std::string& argument) {
    const std::string_view prefix = kTargetSecondsOption;
    // With position 0 this never throws: a shorter argument just compares unequal, so "--target"
    // gives no target.
    if (argument.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const char* first = argument.data() + prefix.size();
    const char* last = argument.data() + argument.size();
    int32_t seconds = 0;
    const auto [end, error] = std::from_chars(first, last, seconds);
    // This rejects an empty number, trailing text ("=90s" stops at 's', so end != last), a leading
    // '+' and overflow.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    // from_chars accepts a '-', so zero and negatives are dropped here.
    if (seconds < 1 || seconds > kLongestTargetSeconds) return std::nullopt;
    return seconds;
}

}  // namespace

StartupRequest ChooseRunMode(const std::vector<std::string>& arguments) {
    StartupRequest request;
    // The size test guards arguments[2]; a bad argument 3 leaves targetSeconds empty but still
    // presents.
    if (arguments.size() > 2 && arguments[2] == "/A") {
        request.presentScript = true;
        request.scriptPath = arguments[1];
        if (arguments.size() > 3) request.targetSeconds = TargetSecondsOf(arguments[3]);
    }
    return request;
}

std::string MissingDisplayMessage(const std::function<const char*(const char*)>& environment) {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = environment(name);
        // An empty value counts as unset; the first non-empty one is enough.
        if (value != nullptr && *value != '\0') return {};
    }
    return QCoreApplication::translate(
               "RunMode",
               "Lumacue Pro needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.")
        .toStdString();
}
