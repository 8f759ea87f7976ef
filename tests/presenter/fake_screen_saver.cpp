// A desktop's screen saver service, as far as a presentation uses it: it owns
// org.freedesktop.ScreenSaver on the session bus it is given and writes what happens to the file
// named by its one argument, a line each: "ready" once it owns the name, each inhibition asked
// for, and "Released <cookie>" when an inhibition ends, by UnInhibit or, as desktops do, because
// its caller left the bus.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QFile>
#include <QObject>
#include <QString>

#include <cstdio>

namespace {

constexpr uint kCookie = 4242;

class FakeScreenSaver : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(const QString& log) : m_log(log) {}

    void Write(const QString& line) {
        QFile file(m_log);
        if (file.open(QIODevice::Append | QIODevice::Text)) file.write((line + '\n').toUtf8());
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        Write(QString("Inhibit %1: %2").arg(application, reason));
        m_held = true;
        auto* watcher = new QDBusServiceWatcher(message().service(), connection(),
                                                QDBusServiceWatcher::WatchForUnregistration, this);
        connect(watcher, &QDBusServiceWatcher::serviceUnregistered, this,
                [this] { ReleaseHold(); });
        return kCookie;
    }
    void UnInhibit(uint cookie) {
        if (cookie == kCookie) ReleaseHold();
    }

private:
    void ReleaseHold() {
        if (!m_held) return;
        m_held = false;
        Write(QString("Released %1").arg(kCookie));
    }

    QString m_log;
    bool m_held = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake_screen_saver <log file>\n");
        return 2;
    }
    FakeScreenSaver saver(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/ScreenSaver", &saver,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.ScreenSaver")) {
        std::fprintf(stderr, "fake_screen_saver: the session bus refused the service\n");
        return 1;
    }
    saver.Write("ready");
    return application.exec();
}

#include "fake_screen_saver.moc"
