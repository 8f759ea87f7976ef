/*
 * Turns control-channel requests into actions. Raw bytes are size-checked and parsed as JSON, the
 * object's "command" names an action, and one static table of argument rules decides which other
 * keys are allowed, which are required, and how each value is typed and bounded. The object path
 * first rejects any key the command does not take, then walks the command's rules in table order,
 * checking each present value and storing it into the Action, so the first problem found is the
 * one reported. Commands absent from the table take no arguments.
 */
#include "control/command_parser.h"

#include <QJsonDocument>
#include <QJsonParseError>

#include "script/markers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

enum class ArgumentType { kNumber, kInteger, kDirection, kAbsolutePath, kSlug, kBoolean };

struct ArgumentRule {
    const char* name;
    ArgumentType type;
    double lowest;
    double highest;
    bool required;
};

// As a bound, kHuge or more means "no bound" to CheckArgument when it words its message.
constexpr double kHuge = 1e15;  // beyond any scroll position; keeps the arithmetic exact

// What each command takes beyond its name. Commands not listed take nothing.
struct CommandRule {
    ActionKind kind;
    std::vector<ArgumentRule> arguments;
};

// Built once, on the first call. A command's argument order here is the order they are checked and
// stored.
const std::vector<CommandRule>& CommandRules() {
    static const std::vector<CommandRule> rules = {
        {ActionKind::kSpeed,
         {{"pxPerSecond", ArgumentType::kNumber, kSlowestSpeed, kFastestSpeed, true}}},
        {ActionKind::kDirection, {{"direction", ArgumentType::kDirection, -1, 1, true}}},
        {ActionKind::kGoTo, {{"position", ArgumentType::kNumber, -kHuge, kHuge, true}}},
        {ActionKind::kLoadScript,
         {{"path", ArgumentType::kAbsolutePath, 0, 0, true},
          {"paragraph", ArgumentType::kInteger, 0, kHuge, false},
          {"paragraphOffset", ArgumentType::kInteger, 0, kHuge, false}}},
        {ActionKind::kGoToMarker, {{"slug", ArgumentType::kSlug, 0, 0, true}}},
        {ActionKind::kWordsPerMinute,
         {{"wpm", ArgumentType::kNumber, kSlowestWordsPerMinute, kFastestWordsPerMinute, true}}},
        {ActionKind::kVoiceFollow, {{"on", ArgumentType::kBoolean, 0, 1, true}}},
    };
    return rules;
}

// Commands without a row get a shared empty list, so callers iterate without a check.
const std::vector<ArgumentRule>& ArgumentsOf(ActionKind kind) {
    static const std::vector<ArgumentRule> none;
    for (const CommandRule& rule : CommandRules()) {
        if (rule.kind == kind) return rule.arguments;
    }
    return none;
}

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    quoted.append(text);
    quoted += '"';
    return quoted;
}

std::string Quoted(const QString& text) {
    return Quoted(std::string_view(text.toStdString()));
}

// Fifteen significant digits in 'g' form, so bounds print as written: 2000 as "2000", 0 as "0".
std::string Number(double value) {
    QString text = QString::number(value, 'g', 15);
    return text.toStdString();
}

// The value of one argument checked against its rule: the error's text, or nothing.
std::optional<std::string> CheckArgument(const ArgumentRule& rule, const QJsonValue& value) {
    const std::string name = Quoted(std::string_view(rule.name));
    switch (rule.type) {
        case ArgumentType::kAbsolutePath:
            if (!value.isString()) return name + " must be a string.";
            if (!value.toString().startsWith('/')) return name + " must be an absolute path.";
            return std::nullopt;
        case ArgumentType::kSlug: {
            // The value is read as a string before its type is known; the isString test in the
            // expression below keeps any non-string out.
            const std::string slug = value.toString().toStdString();
            const bool valid = value.isString() && !slug.empty() && slug.size() <= kLongestSlug &&
                               std::all_of(slug.begin(), slug.end(), IsSlugCharacter);
            if (!valid) {
                return name + " must be 1 to " + std::to_string(kLongestSlug) +
                       " letters, digits, - or _.";
            }
            return std::nullopt;
        }
        case ArgumentType::kBoolean:
            if (!value.isBool()) return name + " must be true or false.";
            return std::nullopt;
        case ArgumentType::kDirection:
            if (!value.isDouble() || (value.toDouble() != 1 && value.toDouble() != -1)) {
                return name + " must be 1 or -1.";
            }
            return std::nullopt;
        case ArgumentType::kInteger:
            // A whole number survives truncation unchanged: 3.0 passes, 2.5 truncates to 2 and is
            // refused.
            if (!value.isDouble() || std::trunc(value.toDouble()) != value.toDouble()) {
                return name + " must be a whole number.";
            }
            break;
        case ArgumentType::kNumber:
            if (!value.isDouble()) return name + " must be a number.";
            break;
    }
    const double number = value.toDouble();
    // Example: speed with pxPerSecond 0 fails 0 >= 1; neither bound reaches kHuge, so the message
    // is "must be between 1 and 2000." goTo's bounds of ±kHuge give "is out of range.";
    // paragraph's 0 to kHuge gives "must be at least 0.".
    if (!(number >= rule.lowest && number <= rule.highest)) {
        if (rule.lowest <= -kHuge) return name + " is out of range.";
        if (rule.highest >= kHuge) return name + " must be at least " + Number(rule.lowest) + ".";
        return name + " must be between " + Number(rule.lowest) + " and " + Number(rule.highest) +
               ".";
    }
    return std::nullopt;
}

// Dispatches on the argument's name, not the command, and runs only after CheckArgument passed, so
// no conversion here needs its own check. Either anchor field alone creates the anchor, leaving
// the other at 0.
void Store(Action& action, const ArgumentRule& rule, const QJsonValue& value) {
    const std::string_view name = rule.name;
    if (name == "pxPerSecond" || name == "position" || name == "wpm") {
        action.number = value.toDouble();
    }
    if (name == "on") action.number = value.toBool() ? 1 : 0;
    if (name == "slug") action.slug = value.toString().toStdString();
    // CheckArgument admitted only 1 or -1, so toInt() is exact.
    if (name == "direction") action.direction = value.toInt();
    if (name == "path") action.path = value.toString().toStdString();
    if (name == "paragraph") {
        if (!action.anchor) action.anchor = ScriptAnchor{};
        action.anchor->paragraph = static_cast<int64_t>(value.toDouble());
    }
    if (name == "paragraphOffset") {
        if (!action.anchor) action.anchor = ScriptAnchor{};
        action.anchor->paragraphOffset = static_cast<int64_t>(value.toDouble());
    }
}

}  // namespace

ParsedCommand ParseCommand(const QByteArray& json) {
    // The size is tested before parsing, so a body over 64 KiB never reaches the JSON parser.
    if (json.size() > kLargestCommandBytes) {
        return CommandError{"The command is larger than 64 KiB.", {}};
    }
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The parser's byte offset tells the client where the text went wrong.
        return CommandError{"The command is not JSON: " + parseError.errorString().toStdString() +
                                " at byte " + std::to_string(parseError.offset) + ".",
                            {}};
    }
    if (!document.isObject()) return CommandError{"The command must be a JSON object.", {}};
    return ParseCommand(document.object());
}

ParsedCommand ParseCommand(const QJsonObject& object) {
    const QJsonValue name = object.value("command");
    if (!name.isString()) {
        return CommandError{"The command needs \"command\" with the name of a command.", {}};
    }
    const std::string commandName = name.toString().toStdString();
    const std::optional<ActionKind> kind = ActionOfName(commandName);
    // The message quotes the name as the client sent it.
    if (!kind) return CommandError{"There is no command " + Quoted(name.toString()) + ".", {}};

    Action action;
    action.kind = *kind;
    const std::vector<ArgumentRule>& rules = ArgumentsOf(*kind);
    // Unknown keys are checked before any rule, so {"command":"speed","x":1} reports "x" rather
    // than the missing pxPerSecond.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == "command") continue;
        bool known = false;
        for (const ArgumentRule& rule : rules) known = known || it.key() == rule.name;
        if (!known) {
            return CommandError{
                Quoted(name.toString()) + " takes no argument " + Quoted(it.key()) + ".",
                commandName};
        }
    }
    for (const ArgumentRule& rule : rules) {
        const QJsonValue value = object.value(rule.name);
        if (value.isUndefined()) {
            // An absent optional argument is skipped: loadScript with only "path" leaves the
            // anchor empty.
            if (!rule.required) continue;
            return CommandError{
                Quoted(name.toString()) + " needs " + Quoted(std::string_view(rule.name)) + ".",
                commandName};
        }
        if (const std::optional<std::string> error = CheckArgument(rule, value)) {
            // The request named a real command here, so the error carries that name back with it.
            return CommandError{*error, commandName};
        }
        Store(action, rule, value);
    }
    return action;
}

std::vector<std::string> CommandArgumentNames(ActionKind kind) {
    std::vector<std::string> names;
    // Names come in table order: path, paragraph, paragraphOffset for loadScript.
    for (const ArgumentRule& rule : ArgumentsOf(kind)) names.push_back(rule.name);
    return names;
}
