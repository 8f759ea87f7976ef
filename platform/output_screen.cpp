/*
 * Picks the presentation screen from a list. An exact name match wins with no note. Otherwise the
 * choice is the marked primary, else the first screen, else an empty default. The fallback always
 * comes out marked primary, with a translated note when a name was asked for but not found.
 */
#include "platform/output_screen.h"

#include <QCoreApplication>
#include <algorithm>

ScreenChoice ChooseOutputScreen(const std::vector<OutputScreen>& screens,
                                const std::string& wanted) {
    if (!wanted.empty()) {
        const auto named = std::find_if(screens.begin(), screens.end(),
                                        [&](const OutputScreen& s) { return s.name == wanted; });
        if (named != screens.end()) return {*named, {}};
    }
    ScreenChoice choice;
    const auto primary = std::find_if(screens.begin(), screens.end(),
                                      [](const OutputScreen& s) { return s.primary; });
    if (primary != screens.end()) {
        choice.screen = *primary;
    } else if (!screens.empty()) {
        choice.screen = screens.front();
    }
    // The first screen taken in place of a primary is marked primary too.
    choice.screen.primary = true;
    if (!wanted.empty()) {
        const QString screen = QString::fromStdString(wanted);
        // With no screens the chosen name is empty, so the note leaves out the screen in
        // parentheses. For example, {} with "VGA-1" gives the first message.
        choice.note =
            (choice.screen.name.empty()
                 ? QCoreApplication::translate("OutputScreen",
                                               "The screen \"%1\" is not connected; the "
                                               "presentation opens on the primary screen.")
                       .arg(screen)
                 : QCoreApplication::translate("OutputScreen",
                                               "The screen \"%1\" is not connected; the "
                                               "presentation opens on the primary screen (%2).")
                       .arg(screen, QString::fromStdString(choice.screen.name)))
                .toStdString();
    }
    return choice;
}
