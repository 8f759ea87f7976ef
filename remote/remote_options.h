#pragma once

#include <QString>
#include <QtGlobal>

// The port the phone page is served on unless the user chooses another: fixed, so that a
// bookmarked page keeps working.
inline constexpr quint16 kDefaultRemotePort = 47380;
// The ports a user may choose: the ones an ordinary user may listen on.
inline constexpr int kLowestRemotePort = 1024;
inline constexpr int kHighestRemotePort = 65535;

// RemoteOptions
// Whether phones and tablets may steer the prompt, and where the editor listens for them. Kept
// in the user's settings ("remote/..."); off unless the user turns it on.
struct RemoteOptions {
    bool enabled = false;
    quint16 port = kDefaultRemotePort;
    QString address;  // one of this computer's addresses; empty: every network

    bool operator==(const RemoteOptions&) const = default;
};

// A port outside the range reads as the default; saving throws when the settings file cannot
// be written.
RemoteOptions LoadRemoteOptions();
void SaveRemoteOptions(const RemoteOptions& options);
