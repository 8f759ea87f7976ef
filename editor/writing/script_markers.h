#pragma once

#include <QList>
#include <QString>

#include <optional>

class QTextCursor;
class QTextDocument;

// The markers of the script in the editor and the target duration of a script. A marker is a
// paragraph that opens with a bracketed slug, "[A12] Weather", by the rule the presentation
// uses (script/markers.h).

struct EditorMarker {
    QString slug;
    int paragraph = 0;  // the block number in the document
    QString text;       // the paragraph's text after the slug, for a list

    bool operator==(const EditorMarker&) const = default;
};

// MarkersOfDocument()
// Every marker of the document, top to bottom.
QList<EditorMarker> MarkersOfDocument(const QTextDocument& document);

// MarkerEntryText()
// A marker as the marker window lists it: the slug in brackets and the first words of its
// paragraph, cut after the last whole word within kMarkerEntryLetters characters.
//   MarkerEntryText({"A12", 3, "Weather today"}) == "[A12] Weather today"
//   a paragraph of 200 characters: "[A12] " + its words up to the 60th character + "…"
inline constexpr int kMarkerEntryLetters = 60;
QString MarkerEntryText(const EditorMarker& marker);

// FreeSlug()
// The first of "M1", "M2", ... that no marker of the document uses yet.
QString FreeSlug(const QTextDocument& document);

// InsertMarker()
// Puts "[slug] " at the start of the cursor's paragraph, in the style of the paragraph's first
// character, as one step to undo, and selects the slug so that typing names the marker. A
// paragraph that is a marker already keeps its slug, which is selected. Returns the slug.
QString InsertMarker(QTextCursor cursor, QTextCursor* selection = nullptr);

// LoadTargetSeconds(), SaveTargetSeconds()
// The target duration of the script saved as `path`, in seconds, from the user's settings (not
// the file): nullopt when none is set. Saving 0 or less removes it. Throws when the settings
// cannot be written.
std::optional<int> LoadTargetSeconds(const QString& path);
void SaveTargetSeconds(const QString& path, int seconds);
