#pragma once

#include <QGroupBox>

#include "remote/remote_options.h"

class QComboBox;
class QSpinBox;

// RemoteOptionsSection
// The "Remote control from a phone" part of the presentation options: on or off, the port and
// the network it listens on (every network, or one of this computer's addresses; a saved address
// the computer no longer has stays in the list, marked so).
class RemoteOptionsSection : public QGroupBox {
    Q_OBJECT
public:
    RemoteOptionsSection(const RemoteOptions& options, QWidget* parent);

    RemoteOptions Options() const;

    QSpinBox* port = nullptr;
    QComboBox* address = nullptr;
};
