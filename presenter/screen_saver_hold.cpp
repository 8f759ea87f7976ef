#include "presenter/screen_saver_hold.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QString>
#include <QVariant>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

// The inhibition asked for: its answer, the cookie, comes back while the presentation runs.
struct ScreenSaverBusInhibition {
    QDBusPendingCall pending;
};

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

// How long the inhibition may take to be answered; the presentation runs meanwhile.
constexpr int kBusPatienceMs = 10000;

// Only a bus the session names is asked: without one, Qt's libdbus would try to start one.
bool SessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address != nullptr && *address != '\0';
}

// The server must know version 1.1 of the extension, the one that added the suspension.
bool ServerCanSuspend(Display* display) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XScreenSaverQueryExtension(display, &eventBase, &errorBase) != 0 &&
           XScreenSaverQueryVersion(display, &major, &minor) != 0 &&
           (major > 1 || (major == 1 && minor >= 1));
}

void SendUninhibit(uint32_t cookie) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "UnInhibit");
    call << cookie;
    QDBusConnection::sessionBus().send(call);
}

// The reply must be the one unsigned integer the interface promises; anything else from the
// bus holds nothing.
std::optional<uint32_t> CookieOf(const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 1) {
        return std::nullopt;
    }
    const QVariant value = reply.arguments().front();
    if (value.metaType() != QMetaType::fromType<uint>()) return std::nullopt;
    return value.toUInt();
}

}  // namespace

ScreenSaverHold::ScreenSaverHold(Display* display) : m_display(display) {
    if (m_display != nullptr && ServerCanSuspend(m_display)) {
        XScreenSaverSuspend(m_display, True);
        // A saver that had already started goes off as the text comes up.
        XResetScreenSaver(m_display);
        XFlush(m_display);
        m_suspended = true;
    }
    // Asked without waiting: a slow or absent desktop never holds up the presentation.
    QDBusConnection bus =
        SessionBusNamed() ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("none"));
    if (bus.isConnected()) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
        call << QStringLiteral("Lumacue Pro")
             << QCoreApplication::translate("Presenter",
                                            "A presentation is being read from the screen");
        m_bus = std::make_shared<ScreenSaverBusInhibition>(
            ScreenSaverBusInhibition{bus.asyncCall(call, kBusPatienceMs)});
    }
}

ScreenSaverHold::~ScreenSaverHold() {
    Release();
}

void ScreenSaverHold::Release() {
    if (m_suspended) {
        XScreenSaverSuspend(m_display, False);
        XFlush(m_display);
        m_suspended = false;
    }
    // An answer still on its way is given back when the process leaves the bus.
    if (m_bus && m_bus->pending.isFinished()) {
        if (const std::optional<uint32_t> cookie = CookieOf(m_bus->pending.reply())) {
            SendUninhibit(*cookie);
        }
    }
    m_bus.reset();
}
