/*
 * Keeps the program's help page as a local HTML file and gives its file URL. ProvideHelpPage
 * translates the page into the user's language and compares it with the file on disk. It rewrites
 * the file only when the two differ or the file cannot be read, creating the folder and writing
 * atomically. Write failures are swallowed, so that opening the address is where a missing page
 * shows. HelpPageAddress turns the same path into a file URL, so both always refer to one file.
 */
#include "editor/window/help_page.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <string_view>

#include "platform/desktop.h"
#include "platform/file_io.h"

namespace {

// The folder string is joined as it stands, with no separator added between it and the subfolder.
std::string HelpPagePath() {
    return LocalDataFolder() + "lumacue-pro/help.html";
}

}  // namespace

// fromLocalFile builds a file URL from the path, so blanks and other special characters in the
// folder are encoded as a URL needs.
std::string HelpPageAddress() {
    return QUrl::fromLocalFile(QString::fromStdString(HelpPagePath())).toString().toStdString();
}

void ProvideHelpPage() {
    const std::string path = HelpPagePath();
    // translate returns the page in the user's language when a translation exists, and the English
    // source otherwise.
    const std::string page = QCoreApplication::translate("HelpPage", kHelpPageHtml).toStdString();
    try {
        // An identical page is not written again on every opening. A page left in another language
        // differs, so a change of language rewrites it.
        if (ReadWholeFile(path) == page) return;
    } catch (const FileError&) {
        // Missing or unreadable: write it below.
    }
    try {
        // On a first run the folder may not exist yet, so it is created before the write. The
        // result of mkpath is not checked here.
        QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
        WriteFileAtomically(path, page);
    } catch (const FileError&) {
        // Opening the address reports the failure to the user.
    }
}

// QT_TRANSLATE_NOOP marks the text for translation under the context "HelpPage" but leaves the
// value in English. The translate call above looks it up with that same context and text.
const char* const kHelpPageHtml = QT_TRANSLATE_NOOP("HelpPage", R"html(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Lumacue Pro help</title>
<style>
body { font-family: sans-serif; max-width: 46em; margin: 2em auto; line-height: 1.5; }
h1 { color: navy; }
kbd { border: 1px solid #888; border-radius: 3px; padding: 0 0.3em; }
</style>
</head>
<body>
<h1>Lumacue Pro</h1>
<p>Lumacue Pro is a teleprompter: write your script in the editor, choose how it should look,
and start a full-screen presentation that scrolls it for the speaker.</p>

<h2>Writing the script</h2>
<p>Type or paste the text into the Text box. Select words and give them a colour, bold or
italic with the toolbar above the text; these are kept in the script file. Other formatting
(underline, fonts, sizes) is not kept.</p>
<p><em>Font and Colors</em> sets the presentation's background, its default text colour and its
font size. In the editor a black background is shown dark grey and a navy one light blue, so
that the text stays readable while you edit. Choosing a font or back colour recolours the whole
text in the font colour.</p>
<p><em>Scroll Settings</em> sets the initial speed, mirroring for a teleprompter glass, and the
left and right margins in pixels.</p>

<h2>Files</h2>
<p><em>New</em>, <em>Load</em>, <em>Save</em> and <em>Save as...</em> manage script files with
the extension <code>.tpt</code>. New and Load ask before discarding typed text that is not
saved.</p>

<h2>Presenting</h2>
<p>Press <em>Start &gt;</em> (or <kbd>Enter</kbd>) to present the script as it stands in the
editor. The presentation fills the screen; the editor stays open behind it.</p>
<table>
<tr><td><kbd>0</kbd> &hellip; <kbd>9</kbd></td><td>set the speed</td></tr>
<tr><td><kbd>Space</kbd></td><td>pause and resume</td></tr>
<tr><td><kbd>U</kbd></td><td>scroll up</td></tr>
<tr><td><kbd>D</kbd></td><td>scroll down</td></tr>
<tr><td><kbd>Esc</kbd></td><td>stop and leave the presentation</td></tr>
<tr><td><kbd>&uarr;</kbd> / <kbd>&darr;</kbd>, <kbd>+</kbd> / <kbd>-</kbd>, mouse wheel</td>
<td>faster / slower in fine steps of about 10%; the new speed shows briefly</td></tr>
<tr><td><kbd>Page Down</kbd> / <kbd>&rarr;</kbd></td><td>move the text on by half a screen</td></tr>
<tr><td><kbd>Page Up</kbd> / <kbd>&larr;</kbd></td><td>move the text back by half a screen</td></tr>
<tr><td><kbd>Home</kbd> / <kbd>End</kbd></td><td>jump to the start / the end of the script</td></tr>
<tr><td><kbd>B</kbd> or <kbd>.</kbd></td><td>blank the screen / show it again (the scroll holds
while blank)</td></tr>
<tr><td><kbd>F5</kbd>, left mouse button</td><td>pause and resume</td></tr>
<tr><td><kbd>]</kbd> / <kbd>[</kbd>, <kbd>Shift</kbd>+<kbd>Page Down</kbd> / <kbd>Page Up</kbd></td>
<td>glide to the next / previous marker</td></tr>
<tr><td><kbd>g</kbd>, a slug, <kbd>Enter</kbd></td><td>glide to that marker; nothing of it
shows (<kbd>Backspace</kbd> on an empty slug, or 3 seconds without a key, cancel)</td></tr>
</table>
<p>A <em>marker</em> is a paragraph that starts with a slug in brackets, like
<code>[A12] Weather</code>: 1 to 24 letters, digits, <code>-</code> or <code>_</code>.
<kbd>Ctrl</kbd>+<kbd>M</kbd> inserts one at the start of the paragraph you are in;
<kbd>Ctrl</kbd>+<kbd>Shift</kbd>+<kbd>M</kbd> lists the markers and sets the script's target
duration.</p>
<p>Letter keys work in both cases. Presentation clickers and foot pedals that send Page Up/Down,
arrows, B or F5 drive the prompt directly.</p>
<p><kbd>Ctrl</kbd>+<kbd>,</kbd> in the editor, or the context menu of the Start button, opens
<em>Presentation options</em>: the screen the presentation opens on (a monitor under the glass,
say), an optional reading cue, a small triangle at the left edge that marks the reading
line, a countdown before the text moves, a clock with the time left in a corner, and how
marker slugs show (as typed, dimmed or hidden).</p>
</body>
</html>
)html");
