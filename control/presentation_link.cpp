#include "control/presentation_link.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QWebSocket>
#include <algorithm>
#include <climits>
#include <cmath>

#include "control/runtime_file.h"
#include "control/runtime_folder.h"

namespace {

// An announcement is a few hundred bytes; anything much larger is not one.
constexpr qint64 kMaxAnnouncementBytes = 16 * 1024;
// The presentation refuses larger messages by closing the connection.
constexpr qsizetype kMaxCommandBytes = 64 * 1024;

bool IsLoopbackHttp(const QUrl& url) {
    return url.isValid() && url.scheme() == "http" && url.host() == "127.0.0.1" && url.port() > 0 &&
           (url.path().isEmpty() || url.path() == "/") && url.userInfo().isEmpty();
}

// 64 hex digits is the length of a NewChannelToken: 32 random bytes written as hex.
bool IsToken(const QString& token) {
    static const QRegularExpression pattern("^[0-9a-fA-F]{64}$");
    return pattern.match(token).hasMatch();
}

// A JSON number that is a whole process id (JSON has no integers of its own).
std::optional<int64_t> WholeNumber(const QJsonValue& value) {
    // Fractions, zero, negatives and values above INT32_MAX are refused. Example: 4312 → 4312,
    // while 4312.5 and 0 → none.
    if (!value.isDouble()) return std::nullopt;
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 1 || number > INT32_MAX) return std::nullopt;
    return static_cast<int64_t>(number);
}

// A missing field or one of another JSON type both give the fallback.
double NumberOr(const QJsonObject& object, const char* name, double fallback) {
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isDouble() ? value.toDouble() : fallback;
}

std::optional<double> OptionalNumber(const QJsonObject& object, const char* name) {
    const QJsonValue value = object.value(QLatin1String(name));
    if (!value.isDouble()) return std::nullopt;
    return value.toDouble();
}

// Refuses negatives and values above INT32_MAX, but truncates fractions: 2.7 → 2.
std::optional<int64_t> OptionalIndex(const QJsonObject& object, const char* name) {
    const std::optional<double> number = OptionalNumber(object, name);
    if (!number || *number < 0 || *number > INT32_MAX) return std::nullopt;
    return static_cast<int64_t>(*number);
}

// Far more than a script has, and longer than any slug the presentation takes.
constexpr std::size_t kMostMarkers = 10000;
constexpr qsizetype kLongestSlug = 64;

// Clamped into range first: a hostile number never makes the conversion undefined.
int64_t WholeOr(const QJsonObject& object, const char* name, int64_t fallback) {
    // Example: 1e300 clamps to INT32_MAX and -1e300 to INT32_MIN before the cast.
    const double number = NumberOr(object, name, static_cast<double>(fallback));
    return static_cast<int64_t>(std::clamp(number, double(INT32_MIN), double(INT32_MAX)));
}

}  // namespace

std::optional<PresentationAnnouncement> ReadPresentationAnnouncement(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // One byte beyond the limit is read, so a file larger than the limit is caught without reading
    // all of it.
    const QByteArray bytes = file.read(kMaxAnnouncementBytes + 1);
    if (bytes.size() > kMaxAnnouncementBytes) return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue url = object.value("url");
    const QJsonValue token = object.value("token");
    const QJsonValue script = object.value("script");
    const std::optional<int64_t> pid = WholeNumber(object.value("pid"));
    // Must be a whole number from 1 to 2^53; a missing or zero start time refuses the file.
    const std::optional<uint64_t> started = AnnouncedStartTime(object.value("started"));
    if (!url.isString() || !token.isString() || !script.isString() || !pid || !started) {
        return std::nullopt;
    }
    // StrictMode makes a malformed url invalid, and IsLoopbackHttp then refuses it.
    PresentationAnnouncement announcement{QUrl(url.toString(), QUrl::StrictMode),
                                          token.toString().toLatin1(), *pid, script.toString(),
                                          *started};
    // The token is checked on its text. toLatin1 above cannot change 64 hex digits.
    if (!IsLoopbackHttp(announcement.url) || !IsToken(token.toString())) return std::nullopt;
    return announcement;
}

std::optional<PresentationAnnouncement> FindPresentationAnnouncement(const std::string& folder,
                                                                     const QString& script) {
    const QDir dir(QFile::decodeName(folder.c_str()));
    // Sorted by name, so when several files qualify, the first in name order is returned.
    const QStringList names =
        dir.entryList({"presentation-*.json"}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    // `folder` is joined to the name by plain concatenation, so it must already end in "/".
    for (const QString& name : names) {
        const std::optional<PresentationAnnouncement> announcement =
            ReadPresentationAnnouncement(folder + QFile::encodeName(name).toStdString());
        // The name says whose file it is; a file that claims another process is not trusted.
        if (!announcement || name.toStdString() != RuntimeFileName(announcement->pid)) continue;
        // Both conditions must hold: a live presentation of another script is skipped, and so is a
        // matching file whose process is gone or reused.
        if (announcement->script == script &&
            IsRunningPresentation(announcement->pid, announcement->started))
            return announcement;
    }
    return std::nullopt;
}

// Starts from the struct's defaults, so each field the message lacks keeps them.
PresentationState ParsePresentationState(const QJsonObject& message) {
    PresentationState state;
    state.position = NumberOr(message, "position", state.position);
    state.contentHeight = WholeOr(message, "contentHeight", state.contentHeight);
    state.line = WholeOr(message, "line", state.line);
    state.speed = NumberOr(message, "speed", state.speed);
    // Any negative number gives -1; anything else, a missing field included, gives 1.
    state.direction = NumberOr(message, "direction", 1) < 0 ? -1 : 1;
    state.paused = message.value("paused").toBool(state.paused);
    state.blank = message.value("blank").toBool(state.blank);
    state.elapsedSeconds = NumberOr(message, "elapsedSeconds", state.elapsedSeconds);
    state.remainingSeconds = OptionalNumber(message, "remainingSeconds");
    state.script = message.value("script").toString().toStdString();
    state.paragraph = OptionalIndex(message, "paragraph");
    state.paragraphOffset = OptionalIndex(message, "paragraphOffset");
    // A place is both numbers or none.
    if (!state.paragraph || !state.paragraphOffset) {
        state.paragraph.reset();
        state.paragraphOffset.reset();
    }
    // Missing fields here become 0, not the struct's default, through the fallback passed to
    // WholeOr.
    state.readingLine = static_cast<int32_t>(WholeOr(message, "readingLine", 0));
    state.screenHeight = static_cast<int32_t>(WholeOr(message, "screenHeight", 0));
    state.lineHeight = static_cast<int32_t>(WholeOr(message, "lineHeight", 0));
    state.wordsPerMinute = OptionalNumber(message, "wordsPerMinute");
    state.pace = OptionalNumber(message, "pace");
    state.secondsBehind = OptionalNumber(message, "secondsBehind");
    state.scriptRevision = WholeOr(message, "scriptRevision", 0);
    state.frames = WholeOr(message, "frames", 0);
    // The phone page shows them; a list the presentation never sends is not kept whole.
    for (const QJsonValue slug : message.value("markers").toArray()) {
        // At most kMostMarkers entries are kept; non-string entries are skipped and do not count.
        if (state.markers.size() >= kMostMarkers) break;
        if (slug.isString())
            state.markers.push_back(slug.toString().left(kLongestSlug).toStdString());
    }
    if (message.value("marker").isString()) {
        // left() cuts at 64 UTF-16 units, before the conversion to UTF-8.
        state.marker = message.value("marker").toString().left(kLongestSlug).toStdString();
    }
    const QJsonObject voice = message.value("voice").toObject();
    // A missing or non-object "voice" reads as an empty object: voice off, no word, status
    // "listening".
    state.voiceOn = voice.value("on").toBool(false);
    state.voiceWord = OptionalIndex(voice, "word");
    state.voiceStatus = voice.value("status").toString("listening").toStdString();
    if (voice.value("problem").isString()) {
        state.voiceProblem = voice.value("problem").toString().toStdString();
    }
    for (const QJsonValue word : voice.value("unpronounceable").toArray()) {
        if (word.isString()) state.unpronounceable.push_back(word.toString().toStdString());
    }
    return state;
}

// The socket is a child of this object, so it is deleted with it.
PresentationLink::PresentationLink(QObject* parent)
    : QObject(parent),
      m_socket(new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this)) {
    connect(m_socket, &QWebSocket::textMessageReceived, this, &PresentationLink::MessageReceived);
    connect(m_socket, &QWebSocket::disconnected, this, &PresentationLink::ConnectionGone);
    // Socket errors also arrive while the link is connected; only one that leaves it unconnected
    // ends the link.
    connect(m_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        if (m_socket->state() != QAbstractSocket::ConnectedState) ConnectionGone();
    });
}

PresentationLink::~PresentationLink() {
    // The socket goes with this object: no signal of its end may reach a half-destroyed link.
    m_socket->disconnect(this);
}

// Same host and port as the announcement, switched to ws on the events path; the token goes only
// in the Authorization header.
void PresentationLink::Open(const PresentationAnnouncement& announcement) {
    QUrl address = announcement.url;
    address.setScheme("ws");
    address.setPath("/api/events");
    QNetworkRequest request(address);
    request.setRawHeader("Authorization", "Bearer " + announcement.token);
    m_socket->open(request);
}

bool PresentationLink::IsOpen() const {
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

QString PresentationLink::SendCommand(const QString& name, const QJsonObject& arguments) {
    if (!IsOpen()) return "The presentation is not connected.";
    // A "command" key inside `arguments` is overwritten by `name`.
    QJsonObject command = arguments;
    command.insert("command", name);
    const QByteArray json = QJsonDocument(command).toJson(QJsonDocument::Compact);
    // The size limit applies to the UTF-8 JSON bytes, before the conversion to QString.
    if (json.size() > kMaxCommandBytes) return "The command is too large.";
    m_socket->sendTextMessage(QString::fromUtf8(json));
    return {};
}

void PresentationLink::MessageReceived(const QString& message) {
    const QJsonDocument document = QJsonDocument::fromJson(message.toUtf8());
    // Text that is not a JSON object, and any "type" other than "state" or "error", is ignored
    // without a reply.
    if (!document.isObject()) return;
    const QJsonObject object = document.object();
    const QString type = object.value("type").toString();
    if (type == "state") {
        m_state = ParsePresentationState(object);
        emit StateChanged(*m_state);
    } else if (type == "error") {
        emit CommandFailed(object.value("command").toString(), object.value("error").toString());
    }
}

// disconnected and a socket error can both fire for one closing; the flag lets Ended out only on
// the first.
void PresentationLink::ConnectionGone() {
    if (m_ended) return;
    m_ended = true;
    emit Ended();
}
