#pragma once

#include <QCoreApplication>
#include <functional>
#include <string>

#include "platform/file_io.h"

// ShowError()
// Reports an error that ended a command: a box captioned with the application title, where
// the user either goes on (the editor stays as it is) or ends the program.
void ShowError(const std::string& message);

// FileErrorText()
// A file error's message in the user's language; the system's reason comes as the system
// words it.
std::string FileErrorText(const FileError& error);

// Replaces the box, e.g. by a recorder in tests. An empty function puts the box back.
void SetErrorReporter(std::function<void(const std::string&)> reporter);

// Guarded()
// Runs an event handler and reports any exception that leaves it instead of letting it
// unwind through the toolkit's event loop.
template <class Handler>
void Guarded(Handler&& handler) {
    try {
        handler();
    } catch (const FileError& error) {
        ShowError(FileErrorText(error));
    } catch (const std::exception& error) {
        ShowError(error.what());
    } catch (...) {
        ShowError(
            QCoreApplication::translate("ErrorBox", "An unknown error occurred.").toStdString());
    }
}
