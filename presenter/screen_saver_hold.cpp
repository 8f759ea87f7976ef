#include "presenter/screen_saver_hold.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

// The inhibition's cookie: whichever comes second, the answer or the release, gives the
// inhibition back.
struct ScreenSaverBusInhibition {
    std::mutex mutex;
    std::optional<uint32_t> cookie;
    bool released = false;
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

void InhibitOnBus(const std::shared_ptr<ScreenSaverBusInhibition>& inhibition,
                  const QString& reason) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QStringLiteral("Lumacue Pro") << reason;
    const std::optional<uint32_t> cookie = CookieOf(bus.call(call, QDBus::Block, kBusPatienceMs));
    if (!cookie) return;
    const std::lock_guard lock(inhibition->mutex);
    if (inhibition->released) {
        SendUninhibit(*cookie);
    } else {
        inhibition->cookie = cookie;
    }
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
    if (SessionBusNamed()) {
        m_bus = std::make_shared<ScreenSaverBusInhibition>();
        const QString reason = QCoreApplication::translate(
            "Presenter", "A presentation is being read from the screen");
        std::thread([bus = m_bus, reason] { InhibitOnBus(bus, reason); }).detach();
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
    if (m_bus) {
        const std::lock_guard lock(m_bus->mutex);
        if (!m_bus->released && m_bus->cookie) SendUninhibit(*m_bus->cookie);
        m_bus->released = true;
    }
}
