#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QLabel;
class QPushButton;

// What the Remote window shows.
struct RemotePanelView {
    bool on = false;
    QString error;          // why the server does not listen, empty when it does
    QStringList addresses;  // the page's addresses, the first one in the QR code
    // The server listens on a loopback address: no phone reaches the page, so no QR code.
    bool onlyThisComputer = false;
    QString passcode;
    std::optional<std::chrono::seconds> lockedFor;  // pairing is locked for this long
    int devices = 0;                                // connected paired devices
};

// RemotePanel
// "Remote control": how a phone or tablet reaches the page (its addresses and a QR code of the
// first; only the address when it listens on this computer only), the passcode to pair with, a note
// while pairing is locked, and "New passcode", which also unpairs every device.
class RemotePanel : public QDialog {
    Q_OBJECT
public:
    explicit RemotePanel(QWidget* parent = nullptr);

    void Show(const RemotePanelView& view);

    QLabel* addresses = nullptr;
    QLabel* qrCode = nullptr;
    QLabel* passcode = nullptr;
    QLabel* lockNote = nullptr;
    QLabel* devices = nullptr;
    QLabel* note = nullptr;
    QPushButton* renew = nullptr;

signals:
    void RenewRequested();
};
