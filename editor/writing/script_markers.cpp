/*
 * Finds the script's markers paragraph by paragraph with the slug rule of script/markers.h, and
 * builds list entries, fresh slugs and marker insertions on that list. InsertMarker calls
 * FreeSlug, which calls MarkersOfDocument, so a new slug is checked against the markers present
 * when it is inserted. The target durations of all scripts share one settings group, with one key
 * per script path.
 */
#include "editor/writing/script_markers.h"

#include <QCoreApplication>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <stdexcept>

#include "platform/program_settings.h"
#include "script/markers.h"

namespace {

constexpr char kTargetsGroup[] = "scriptTargets";

// One settings key per script file: the path, percent-encoded, so that its slashes do not
// open groups.
QString TargetKey(const QString& path) {
    // The encoded form is plain ASCII, so the Latin-1 conversion keeps it exactly: "/a b" becomes
    // "%2Fa%20b".
    return QString::fromLatin1(QUrl::toPercentEncoding(path));
}

}  // namespace

QList<EditorMarker> MarkersOfDocument(const QTextDocument& document) {
    QList<EditorMarker> markers;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // A cheap test before converting the line to std::string; MarkerSlug makes the real
        // decision.
        if (!text.startsWith('[')) continue;
        const std::string line = text.toStdString();
        if (const std::optional<std::string> slug = MarkerSlug(line)) {
            // MarkerPrefixLength measures the slug part in the same std::string, so the rest is
            // the paragraph after it, trimmed for the list.
            const QString rest =
                QString::fromStdString(line.substr(MarkerPrefixLength(line))).trimmed();
            markers.append({QString::fromStdString(*slug), block.blockNumber(), rest});
        }
    }
    return markers;
}

QString MarkerEntryText(const EditorMarker& marker) {
    QString words = marker.text;
    // For a 200-character paragraph the text is cut to 60 characters, then back to its last space
    // if that lies past character 20; otherwise the 60 characters stay as they are.
    if (words.size() > kMarkerEntryLetters) {
        words.truncate(kMarkerEntryLetters);
        const qsizetype lastSpace = words.lastIndexOf(' ');
        // One long word is cut where it must be.
        if (lastSpace > kMarkerEntryLetters / 3) words.truncate(lastSpace);
        // Trailing blanks go before the ellipsis is added, so it sits right after the last word.
        words = words.trimmed() + QString(u'…');
    }
    return QString("[%1] %2").arg(marker.slug, words);
}

QString FreeSlug(const QTextDocument& document) {
    QSet<QString> used;
    for (const EditorMarker& marker : MarkersOfDocument(document))
        used.insert(marker.slug.toUpper());
    // The loop ends because only as many slugs as there are markers can be in use.
    for (int n = 1;; ++n) {
        const QString slug = QString("M%1").arg(n);
        if (!used.contains(slug)) return slug;
    }
}

QString InsertMarker(QTextCursor cursor, QTextCursor* selection) {
    const QTextBlock block = cursor.block();
    const std::string line = block.text().toStdString();
    QString slug;
    cursor.beginEditBlock();
    // A paragraph that is already a marker keeps its text unchanged; only the selection below is
    // set.
    if (const std::optional<std::string> existing = MarkerSlug(line)) {
        slug = QString::fromStdString(*existing);
    } else {
        slug = FreeSlug(*cursor.document());
        cursor.setPosition(block.position());
        // The style of the text it stands before, not of whatever came before the paragraph.
        if (block.length() > 1) {
            // block.length() counts the paragraph separator, so a length over 1 means there is a
            // first character. With that character selected, charFormat() gives its format.
            cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            const QTextCharFormat format = cursor.charFormat();
            cursor.setPosition(block.position());
            // The cursor, collapsed again at the paragraph start, takes that format, so the
            // inserted text does not pick up the format of the preceding paragraph.
            cursor.setCharFormat(format);
            cursor.insertText("[" + slug + "] ", format);
        } else {
            cursor.insertText("[" + slug + "] ");
        }
    }
    // Everything between beginEditBlock and here undoes as one step.
    cursor.endEditBlock();
    // The block's position is unchanged by text inserted at its start, and +1 skips the bracket:
    // slug "M3" in a paragraph at 100 selects 101 to 103.
    if (selection != nullptr) {
        *selection = cursor;
        selection->setPosition(block.position() + 1);
        selection->setPosition(block.position() + 1 + int(slug.size()), QTextCursor::KeepAnchor);
    }
    return slug;
}

std::optional<int> LoadTargetSeconds(const QString& path) {
    // An unsaved script has no key, so it has no target.
    if (path.isEmpty()) return std::nullopt;
    QSettings settings = ProgramSettings();
    settings.beginGroup(kTargetsGroup);
    bool isNumber = false;
    // A missing or non-numeric value leaves isNumber false.
    const int seconds = settings.value(TargetKey(path)).toInt(&isNumber);
    if (!isNumber || seconds <= 0) return std::nullopt;
    return seconds;
}

void SaveTargetSeconds(const QString& path, int seconds) {
    if (path.isEmpty()) return;
    QSettings settings = ProgramSettings();
    settings.beginGroup(kTargetsGroup);
    // Zero or less removes the key, so LoadTargetSeconds then returns nullopt.
    if (seconds > 0) {
        settings.setValue(TargetKey(path), seconds);
    } else {
        settings.remove(TargetKey(path));
    }
    settings.endGroup();
    // Syncing before the status check makes a failed write show up here rather than later.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error(
            QCoreApplication::translate("MarkerPanel", "Could not save the target duration in %1.")
                .arg(settings.fileName())
                .toStdString());
    }
}
