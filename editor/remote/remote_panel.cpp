/*
 * Builds the Remote window once and rewrites every label from a RemotePanelView on each Show, so
 * the panel keeps no state beyond its widgets. Show counts the server as serving only when it is
 * on without an error; otherwise the addresses, passcode, lock note and device count are hidden or
 * emptied, New passcode is disabled and the note says why. The QR code appears only when a phone
 * could reach the first address.
 */
#include "editor/remote/remote_panel.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/remote/qr_picture.h"

namespace {

// With 21 modules the picture is (21 + 8) * 5 = 145 pixels square.
constexpr int kQrModulePixels = 5;

QLabel* SelectableLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setWordWrap(true);
    return label;
}

// "042917" -> "042 917": easier to read out and to type.
QString Grouped(const QString& passcode) {
    // Only a six-character passcode is split; any other length is shown as it is.
    return passcode.size() == 6 ? passcode.left(3) + ' ' + passcode.mid(3) : passcode;
}

}  // namespace

RemotePanel::RemotePanel(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Remote control"));
    note = SelectableLabel(this);
    addresses = SelectableLabel(this);
    addresses->setAccessibleName(tr("Page addresses"));
    qrCode = new QLabel(this);
    qrCode->setAlignment(Qt::AlignCenter);
    passcode = SelectableLabel(this);
    passcode->setAlignment(Qt::AlignCenter);
    QFont big = passcode->font();
    // Two and a half times the label's own size; the monospace hint keeps the digits evenly
    // spaced.
    big.setPointSizeF(big.pointSizeF() * 2.5);
    big.setBold(true);
    big.setStyleHint(QFont::Monospace);
    passcode->setFont(big);
    lockNote = SelectableLabel(this);
    lockNote->setStyleSheet("color: #c00000; font-weight: bold;");
    devices = new QLabel(this);
    renew = new QPushButton(tr("New passcode"), this);
    renew->setToolTip(tr("A new passcode; every paired device must pair again."));
    // The window only asks; RemoteControl makes the passcode and calls Show again with it.
    connect(renew, &QPushButton::clicked, this, &RemotePanel::RenewRequested);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->addButton(renew, QDialogButtonBox::ActionRole);
    // Close only hides the dialog, so ShowPanel can show the same one again.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(addresses);
    layout->addWidget(qrCode);
    layout->addWidget(new QLabel(tr("Passcode:"), this));
    layout->addWidget(passcode);
    layout->addWidget(lockNote);
    layout->addWidget(devices);
    layout->addWidget(buttons);
}

void RemotePanel::Show(const RemotePanelView& view) {
    // An error while on means no server listens, so nothing below is shown as if it did.
    const bool serving = view.on && view.error.isEmpty();
    if (!view.on) {
        note->setText(
            tr("Remote control from a phone is off. Turn it on in Presentation "
               "options (Ctrl+,)."));
    } else if (!view.error.isEmpty()) {
        note->setText(view.error);
    } else if (view.onlyThisComputer) {
        note->setText(
            tr("Remote control listens on this computer only: the page opens only in a browser "
               "on this computer, not on a phone. To use a phone, choose another address in "
               "Presentation options (Ctrl+,). Open this address, then enter the passcode:"));
    } else {
        note->setText(
            tr("On a phone or tablet on the same network, open this address or scan "
               "the code, then enter the passcode:"));
    }
    addresses->setText(serving ? view.addresses.join('\n') : QString());
    addresses->setVisible(serving);
    // A loopback address, or no address at all, leaves out the QR code.
    const bool phoneCanScan = serving && !view.onlyThisComputer && !view.addresses.isEmpty();
    const QImage picture =
        phoneCanScan ? QrPicture(view.addresses.front(), kQrModulePixels) : QImage();
    qrCode->setPixmap(QPixmap::fromImage(picture));
    qrCode->setAccessibleName(phoneCanScan ? tr("QR code of %1").arg(view.addresses.front())
                                           : QString());
    // The picture is also null when the address does not fit in a QR code; the label then hides.
    qrCode->setVisible(!picture.isNull());
    passcode->setText(serving ? Grouped(view.passcode) : QString());
    passcode->setAccessibleName(tr("Passcode"));
    // The description holds the passcode without the space that Grouped adds.
    passcode->setAccessibleDescription(serving ? view.passcode : QString());
    lockNote->setVisible(serving && view.lockedFor.has_value());
    // Text is set only during a lock; otherwise the hidden label keeps stale text unseen.
    if (view.lockedFor) {
        lockNote->setText(tr("Five wrong passcodes in a row: pairing is locked for %1 s.")
                              .arg(view.lockedFor->count()));
    }
    devices->setText(view.devices == 0 ? tr("No device is connected.")
                                       : tr("Devices connected: %1").arg(view.devices));
    devices->setVisible(serving);
    renew->setEnabled(serving);
}
