#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <string>
#include <variant>

#include "control/action.h"

// The commands of the control channel: a JSON object naming an action and its arguments,
//   {"command": "speed", "pxPerSecond": 250}
// checked against one table of commands and argument types, so a client gets a clear error for
// anything else and the presentation only ever sees a valid action.

// The largest command the channel reads, in bytes.
inline constexpr qsizetype kLargestCommandBytes = 64 * 1024;

struct CommandError {
    std::string message;  // for the client, in plain words
    std::string command;  // the command's name when the request named one, else empty
};

using ParsedCommand = std::variant<Action, CommandError>;

// ParseCommand()
// The action a command's JSON asks for, or what is wrong with it: not JSON, not an object, too
// large, no or an unknown "command", an argument missing, of the wrong type or out of range, or
// an argument the command does not take.
//   ParseCommand(R"({"command":"goTo","position":1200})")  -> Action{kGoTo, number 1200}
//   ParseCommand(R"({"command":"speed","pxPerSecond":0})") -> CommandError{"\"pxPerSecond\"
//       must be between 1 and 2000.", "speed"}
ParsedCommand ParseCommand(const QByteArray& json);
ParsedCommand ParseCommand(const QJsonObject& object);

// CommandArgumentNames()
// The arguments a command takes, for documentation and tests: {"pxPerSecond"} for "speed".
std::vector<std::string> CommandArgumentNames(ActionKind kind);
