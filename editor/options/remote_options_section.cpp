/*
 * Builds the checkable remote-control group from saved RemoteOptions and reads it back. The check
 * state gives enabled, the spin box gives the port, and the current item's data in the address
 * list gives the address, with an empty string standing for all networks. Options() reads the
 * widgets as they stand when it is called.
 */
#include "editor/options/remote_options_section.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include "remote/page_addresses.h"

RemoteOptionsSection::RemoteOptionsSection(const RemoteOptions& options, QWidget* parent)
    : QGroupBox(tr("Remote control from a phone"), parent) {
    setCheckable(true);
    setChecked(options.enabled);
    port = new QSpinBox(this);
    port->setRange(kLowestRemotePort, kHighestRemotePort);
    port->setValue(options.port);
    port->setToolTip(tr("The page's port; %1 unless you change it.").arg(kDefaultRemotePort));
    address = new QComboBox(this);
    address->addItem(tr("All networks"), QString());
    for (const QString& local : LocalAddresses()) address->addItem(local, local);
    address->addItem(tr("This computer only (127.0.0.1)"), QString("127.0.0.1"));
    // An empty saved address leaves the first item, all networks, current. A saved address that is
    // not listed is appended with a marker, so it is kept rather than silently replaced.
    if (!options.address.isEmpty()) {
        int index = address->findData(options.address);
        if (index < 0) {
            address->addItem(tr("%1 (not present)").arg(options.address), options.address);
            index = address->count() - 1;
        }
        address->setCurrentIndex(index);
    }
    auto* note = new QLabel(
        tr("Phones and tablets on the network open the page and pair with the passcode the "
           "Remote window shows. The page uses plain HTTP: see the README."),
        this);
    note->setWordWrap(true);
    auto* form = new QFormLayout(this);
    form->addRow(tr("Port:"), port);
    form->addRow(tr("Listen on:"), address);
    form->addRow(note);
}

RemoteOptions RemoteOptionsSection::Options() const {
    RemoteOptions options;
    options.enabled = isChecked();
    options.port = quint16(port->value());
    options.address = address->currentData().toString();
    return options;
}
