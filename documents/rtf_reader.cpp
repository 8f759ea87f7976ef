/*
 * Turns RTF bytes into styled runs in one forward pass. RtfParse keeps a stack of GroupState, one
 * per open brace: a '{' copies the parent's state and a '}' pops it, so formatting set inside a
 * group ends with that group. Step hands each byte to group handling, to a control word or symbol,
 * or to Character. Character sends the byte by the current group's destination: to the colour
 * table, to the current style's name, to the list text, or to pending document text. Text of one
 * style gathers in m_pending and goes to the RunCollector through Flush. The style sheet must come
 * before the body text whose style numbers it marks as headings.
 */
#include "documents/rtf_reader.h"

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <vector>

#include "documents/document_error.h"
#include "documents/document_limits.h"

namespace {

// Windows-1252's characters for the bytes 0x80 to 0x9F; the others are Latin-1's.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Bytes 0x80 to 0x9F come from the table, and every other byte keeps its own code point: 0xE9
// gives U+00E9.
QChar FromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return QChar(kWindows1252High[byte - 0x80]);
    return QChar(byte);
}

// Pending text is flushed once it reaches this many characters (65536), even when the style has
// not changed.
constexpr qsizetype kFlushCharacters = 64 * 1024;

// Groups whose text is no part of the script.
const QSet<QByteArray> kSkippedDestinations = {"fonttbl",
                                               "info",
                                               "pict",
                                               "object",
                                               "header",
                                               "headerl",
                                               "headerr",
                                               "headerf",
                                               "footer",
                                               "footerl",
                                               "footerr",
                                               "footerf",
                                               "footnote",
                                               "fldinst",
                                               "annotation",
                                               "atnid",
                                               "atnauthor",
                                               "shp",
                                               "nonshppict",
                                               "listtable",
                                               "listoverridetable",
                                               "revtbl",
                                               "rsidtbl",
                                               "xe",
                                               "tc",
                                               "template",
                                               "filetbl",
                                               "themedata",
                                               "colorschememapping",
                                               "datastore",
                                               "latentstyles",
                                               "generator",
                                               "bkmkstart",
                                               "bkmkend"};

// The formatting and reading mode of one open group. OpenGroup copies the parent's state, so each
// property is inherited until a control word in the group changes it, and the pop in CloseGroup
// brings the parent's state back.
struct GroupState {
    bool bold = false;
    bool italic = false;
    bool hidden = false;
    bool deleted = false;
    int color = 0;  // index into the colour table; 0 is "automatic"
    int skipAfterUnicode = 1;
    // Paragraph properties: a group's end restores them too, as Word reads its own files.
    bool headingParagraph = false;
    bool inTable = false;
    // Where the group's characters go; Character sends each character by this value.
    enum class Destination { kText, kSkip, kColorTable, kStyleSheet, kListText };
    Destination destination = Destination::kText;
};

// The style sheet entry being read: its number from \s (or -1 after \cs, \ds or \ts), whether
// \outlinelevel marks it a heading, and its name gathered from text.
struct StyleEntry {
    int number = 0;
    bool heading = false;
    QString name;
};

// One parse of one document. It holds a reference to the bytes, so it must not outlive them, and
// its cursor and stack are never reset between calls to Parse.
class RtfParse {
public:
    explicit RtfParse(const QByteArray& bytes) : m_bytes(bytes) {}

    // Bytes that do not start with "{\rtf" are refused as damaged. The root state pushed here is
    // the one the document's own '{' copies, and the final Flush hands over text that no paragraph
    // end flushed.
    std::vector<DocumentRun> Parse() {
        if (!m_bytes.startsWith("{\\rtf")) throw DocumentError(DamagedDocumentMessage());
        m_states.push_back(GroupState{});
        while (m_at < m_bytes.size()) Step();
        Flush();
        return m_out.Take();
    }

private:
    // m_states is never empty here: Parse pushes the root state, and CloseGroup never pops the
    // last one.
    GroupState& State() { return m_states.back(); }

    // Raw CR and LF only wrap lines in RTF, so they are dropped; any other byte is text for the
    // current group.
    void Step() {
        const char byte = m_bytes[m_at++];
        switch (byte) {
            case '{':
                OpenGroup();
                break;
            case '}':
                CloseGroup();
                break;
            case '\\':
                Control();
                break;
            case '\r':
            case '\n':
                break;
            default:
                Character(FromWindows1252(static_cast<unsigned char>(byte)));
        }
    }

    // A document nested to kDeepestNesting groups is refused as damaged. m_groupStart lets the
    // group's first control word name its destination.
    void OpenGroup() {
        if (static_cast<int>(m_states.size()) >= kDeepestNesting) {
            throw DocumentError(DamagedDocumentMessage());
        }
        m_states.push_back(State());
        if (IsStyleEntry()) m_style = StyleEntry{};
        m_groupStart = true;
    }

    void CloseGroup() {
        if (m_states.size() <= 1) {
            m_at = m_bytes.size();  // the document's group has ended: what follows is no text
            return;
        }
        // The closed state, and whether it was a style entry, are read before the pop, because
        // both depend on the popped group.
        const GroupState closed = State();
        const bool styleEntry = IsStyleEntry();
        m_states.pop_back();
        // The list text is emitted only when the outermost listtext group closes, so groups nested
        // inside it add to m_listText without emitting it early.
        if (closed.destination == GroupState::Destination::kListText &&
            State().destination != GroupState::Destination::kListText) {
            ListText();
        }
        if (styleEntry) EndStyle();
        m_groupStart = false;
    }

    // Whether the current group is one style of the style sheet, not the sheet itself or a
    // group inside a style.
    bool IsStyleEntry() const {
        // Example: if \stylesheet is read when the stack holds 3 states, m_styleSheetDepth is 3.
        // Each '{' directly inside it makes 4 states, which is a style entry; a group nested one
        // level deeper (5 states) is not.
        return m_styleSheetDepth > 0 && m_states.size() == m_styleSheetDepth + 1 &&
               m_states.back().destination == GroupState::Destination::kStyleSheet;
    }

    // A backslash at the very end of the bytes is dropped. Up to 32 letters form the word; its
    // parameter and one delimiting space belong to it and are consumed. The group-start flag is
    // cleared here, so only a group's first word can name a destination.
    void Control() {
        if (m_at >= m_bytes.size()) return;
        const char next = m_bytes[m_at];
        if (!IsLetter(next)) {
            ++m_at;
            Symbol(next);
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_bytes.size() && IsLetter(m_bytes[m_at]) && m_at - start < 32) ++m_at;
        const QByteArray word = m_bytes.mid(start, m_at - start);
        std::optional<int> parameter = Parameter();
        if (m_at < m_bytes.size() && m_bytes[m_at] == ' ') ++m_at;
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        Word(word, parameter, groupStart);
    }

    // At most 11 characters, the sign included, are read. A lone '-' or no digits rewinds the
    // cursor and gives nullopt: "\b-x" leaves the cursor on '-'. The value is clamped to
    // ±2,000,000,000 so that it fits an int.
    std::optional<int> Parameter() {
        const qsizetype start = m_at;
        if (m_at < m_bytes.size() && m_bytes[m_at] == '-') ++m_at;
        while (m_at < m_bytes.size() && m_bytes[m_at] >= '0' && m_bytes[m_at] <= '9' &&
               m_at - start < 11) {
            ++m_at;
        }
        if (m_at == start || (m_at == start + 1 && m_bytes[start] == '-')) {
            m_at = start;
            return std::nullopt;
        }
        const long long value = m_bytes.mid(start, m_at - start).toLongLong();
        return static_cast<int>(std::clamp<long long>(value, -2'000'000'000, 2'000'000'000));
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // Escaped braces and backslashes are literal text. \' starts a hex byte, and \* sets
    // m_groupStart so that the next word may name an ignorable destination. An escaped line end
    // ends the paragraph; \t and unknown symbols yield nothing.
    void Symbol(char symbol) {
        m_groupStart = false;
        switch (symbol) {
            case '\\':
            case '{':
            case '}':
                Character(QChar(symbol));
                break;
            case '\'':
                Hex();
                break;
            case '*':
                m_ignorableNext = true;
                m_groupStart = true;
                break;
            case '~':
                Character(QChar(0x00A0));
                break;
            case '_':
                Character(QChar(u'-'));
                break;
            case '\n':
            case '\r':
                Paragraph();
                break;
            case 't':
            default:
                break;
        }
    }

    // Up to two characters after \' are read as hex. Characters that do not parse are still
    // consumed and add nothing.
    void Hex() {
        const QByteArray digits = m_bytes.mid(m_at, 2);
        m_at += digits.size();
        bool ok = false;
        const int value = digits.toInt(&ok, 16);
        if (ok) Character(FromWindows1252(static_cast<unsigned char>(value)));
    }

    // A control word at the start of a group may name a destination.
    bool Destination(const QByteArray& word, bool groupStart) {
        // The \* flag is used up by this word, whether or not the word names a destination.
        if (!groupStart) return false;
        const bool ignorable = m_ignorableNext;
        m_ignorableNext = false;
        using D = GroupState::Destination;
        if (word == "colortbl") {
            State().destination = D::kColorTable;
        } else if (word == "stylesheet") {
            State().destination = D::kStyleSheet;
            // The stack depth of the style sheet group, kept so that IsStyleEntry can find its
            // direct children.
            m_styleSheetDepth = m_states.size();
        } else if (word == "listtext") {
            State().destination = D::kListText;
            m_listText.clear();
        } else if (kSkippedDestinations.contains(word) || (ignorable && word != "fldrslt")) {
            State().destination = D::kSkip;
        } else {
            return false;
        }
        return true;
    }

    void Word(const QByteArray& word, std::optional<int> parameter, bool groupStart) {
        if (word == "bin") {
            // Raw bytes, braces and backslashes among them, that no reader is to look at.
            m_at += std::clamp<qsizetype>(parameter.value_or(0), 0, m_bytes.size() - m_at);
            return;
        }
        // A word that named a destination, and any word in a skipped group, does nothing more.
        if (Destination(word, groupStart) ||
            State().destination == GroupState::Destination::kSkip) {
            return;
        }
        // A word without a parameter counts as 1, so "\b" turns bold on and "\b0" turns it off.
        const int value = parameter.value_or(1);
        if (State().destination == GroupState::Destination::kColorTable) {
            ColorWord(word, value);
            return;
        }
        if (State().destination == GroupState::Destination::kStyleSheet) {
            StyleWord(word, value);
            return;
        }
        if (word == "par") {
            Paragraph();
        } else if (word == "line") {
            Flush();
            m_out.LineBreak();
        } else if (word == "tab") {
            Character(QChar(u'\t'));
        } else if (word == "cell" || word == "nestcell") {
            // A cell end writes no tab yet: the tab goes before the next visible character, so a
            // row's last cell leaves none, because \row clears it.
            m_pendingCellTab = true;
        } else if (word == "row" || word == "nestrow") {
            Flush();
            m_pendingCellTab = false;
            m_out.StartParagraph();
        } else if (word == "intbl") {
            State().inTable = true;
        } else if (word == "pard") {
            State().inTable = false;
            State().headingParagraph = false;
        } else if (word == "s") {
            // \s in body text makes the paragraph a heading only if the style sheet already marked
            // that style number as one.
            State().headingParagraph = m_headingStyles.contains(value);
        } else if (word == "outlinelevel") {
            State().headingParagraph = value >= 0 && value < 9;
        } else if (word == "b") {
            State().bold = value != 0;
        } else if (word == "i") {
            State().italic = value != 0;
        } else if (word == "v") {
            State().hidden = value != 0;
        } else if (word == "deleted") {
            State().deleted = value != 0;
        } else if (word == "cf") {
            State().color = value;
        } else if (word == "plain") {
            GroupState& state = State();
            state.bold = state.italic = state.hidden = state.deleted = false;
            state.color = 0;
        } else if (word == "uc") {
            State().skipAfterUnicode = std::clamp(value, 0, 8);
        } else if (word == "u") {
            Character(QChar(static_cast<char16_t>(value < 0 ? value + 65536 : value)));
            SkipAfterUnicode();
        } else if (word == "emdash") {
            Character(QChar(0x2014));
        } else if (word == "endash") {
            Character(QChar(0x2013));
        } else if (word == "bullet") {
            Character(QChar(0x2022));
        } else if (word == "lquote" || word == "rquote") {
            Character(QChar(word == "lquote" ? 0x2018 : 0x2019));
        } else if (word == "ldblquote" || word == "rdblquote") {
            Character(QChar(word == "ldblquote" ? 0x201C : 0x201D));
        }
    }

    // The characters standing in for a Unicode escape, for readers without Unicode.
    void SkipAfterUnicode() {
        for (int left = State().skipAfterUnicode; left > 0 && m_at < m_bytes.size(); --left) {
            const char byte = m_bytes[m_at];
            if (byte == '{' || byte == '}') return;
            if (byte == '\\') {
                if (m_bytes.mid(m_at, 2) == "\\'") {
                    m_at += 4;
                } else {
                    ++m_at;
                    while (m_at < m_bytes.size() && IsLetter(m_bytes[m_at])) ++m_at;
                    Parameter();
                    if (m_at < m_bytes.size() && m_bytes[m_at] == ' ') ++m_at;
                }
            } else {
                ++m_at;
            }
        }
    }

    // Red goes in the low byte, green in the next and blue in the third: \red255\green128\blue0
    // gives 0x0080FF. An entry with no channel word stays nullopt, which is how the automatic
    // colour at index 0 is stored.
    void ColorWord(const QByteArray& word, int value) {
        const TColor channel = std::clamp(value, 0, 255);
        if (!m_colorEntry) m_colorEntry = 0;
        if (word == "red") *m_colorEntry = (*m_colorEntry & 0xFFFF00) | channel;
        if (word == "green") *m_colorEntry = (*m_colorEntry & 0xFF00FF) | (channel << 8);
        if (word == "blue") *m_colorEntry = (*m_colorEntry & 0x00FFFF) | (channel << 16);
    }

    void StyleWord(const QByteArray& word, int value) {
        if (word == "s") m_style.number = value;
        if (word == "outlinelevel") m_style.heading = value >= 0 && value < 9;
        // Styles numbered -1 are never added to m_headingStyles by EndStyle.
        if (word == "cs" || word == "ds" || word == "ts") m_style.number = -1;
    }

    // A style is a heading when its number is not negative and it has an outline level from 0 to
    // 8, or a trimmed, lowercased name that starts with "heading" or equals "title". Example:
    // "{\s1 Heading 1;}" adds 1.
    void EndStyle() {
        const QString name = m_style.name.trimmed().toLower();
        if (m_style.number >= 0 &&
            (m_style.heading || name.startsWith(u"heading") || name == u"title")) {
            m_headingStyles.insert(m_style.number);
        }
        m_style = StyleEntry{};
    }

    void Character(QChar character) {
        const GroupState& state = State();
        using D = GroupState::Destination;
        switch (state.destination) {
            case D::kSkip:
                return;
            case D::kColorTable:
                // Each ';' closes one entry, so the indexes of m_colors match the numbers of \cf.
                if (character == u';') {
                    m_colors.push_back(m_colorEntry);
                    m_colorEntry.reset();
                }
                return;
            case D::kStyleSheet:
                if (character != u';' && m_style.name.size() < 64) m_style.name += character;
                return;
            case D::kListText:
                if (m_listText.size() < 32) m_listText += character;
                return;
            case D::kText:
                break;
        }
        // Hidden and deleted text is dropped before the pending cell tab, so a tab is written only
        // ahead of kept text.
        if (state.hidden || state.deleted) return;
        if (m_pendingCellTab) {
            m_pendingCellTab = false;
            Append(QStringLiteral("\t"));
        }
        Append(QString(character));
    }

    // Heading paragraphs are shown bold. A colour applies only when \cf names an existing entry
    // above 0; index 0 and out-of-range indexes leave the default colour.
    DocumentStyle CurrentStyle() const {
        const GroupState& state = m_states.back();
        DocumentStyle style;
        style.bold = state.bold || state.headingParagraph;
        style.italic = state.italic;
        if (state.color > 0 && state.color < static_cast<int>(m_colors.size())) {
            style.color = m_colors[state.color];
        }
        return style;
    }

    void Append(const QString& text) {
        const DocumentStyle style = CurrentStyle();
        // Flushed now and then, so that a text past kMostCharacters is refused as it grows.
        if (!(style == m_pendingStyle) || m_pending.size() >= kFlushCharacters) Flush();
        m_pendingStyle = style;
        m_pending += text;
    }

    // Called before every paragraph start and line break, so that pending text lands in the
    // paragraph it belongs to.
    void Flush() {
        m_out.Add(m_pending, m_pendingStyle);
        m_pending.clear();
    }

    void Paragraph() {
        // The paragraphs of a table's cell stay on the row's line.
        if (State().inTable) {
            Append(QStringLiteral(" "));
            return;
        }
        Flush();
        m_out.StartParagraph();
    }

    // Word writes a list item's bullet or number in a group of its own: "\'b7\tab" (a bullet
    // in the Symbol font), "1.\tab".
    void ListText() {
        // A single character that is neither letter nor digit becomes the bullet "• "; any other
        // marker is kept as written, so "1.\tab" gives "1. ".
        const QString text = m_listText.trimmed();
        const bool bullet = text.size() == 1 && !text.front().isLetterOrNumber();
        Append(bullet ? QStringLiteral("\u2022 ") : text + u' ');
    }

    // A reference to the caller's bytes, which must outlive the parse.
    const QByteArray& m_bytes;
    qsizetype m_at = 0;
    std::vector<GroupState> m_states;
    // 0 until a \stylesheet group is read.
    std::size_t m_styleSheetDepth = 0;
    // True from a '{' (or a \*) until the next control word or symbol.
    bool m_groupStart = false;
    bool m_ignorableNext = false;
    // The colour table, indexed by \cf; nullopt entries mean automatic.
    std::vector<std::optional<TColor>> m_colors;
    std::optional<TColor> m_colorEntry;
    StyleEntry m_style;
    QSet<int> m_headingStyles;
    QString m_listText;
    bool m_pendingCellTab = false;
    QString m_pending;
    DocumentStyle m_pendingStyle;
    RunCollector m_out;
};

}  // namespace

// The device is read whole into memory; the bytes live in this call for as long as the parse that
// refers to them.
std::vector<DocumentRun> RtfReader::Read(QIODevice& device) const {
    const QByteArray bytes = device.readAll();
    return RtfParse(bytes).Parse();
}
