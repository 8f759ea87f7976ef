/*
 * Reads and writes RemoteOptions in the program's settings under the "remote/" keys: loading keeps
 * a field's default when its value is missing, and saving syncs and then checks the settings'
 * status.
 */
#include "remote/remote_options.h"

#include <stdexcept>

#include "platform/program_settings.h"

namespace {

constexpr char kEnabledKey[] = "remote/enabled";
constexpr char kPortKey[] = "remote/port";
constexpr char kAddressKey[] = "remote/address";

}  // namespace

RemoteOptions LoadRemoteOptions() {
    const QSettings settings = ProgramSettings();
    RemoteOptions options;
    options.enabled = settings.value(kEnabledKey, false).toBool();
    bool isNumber = false;
    // A stored port that is not a number or lies outside kLowestRemotePort to kHighestRemotePort
    // (say 80) leaves options.port at kDefaultRemotePort.
    const int port = settings.value(kPortKey).toInt(&isNumber);
    if (isNumber && port >= kLowestRemotePort && port <= kHighestRemotePort) {
        options.port = quint16(port);
    }
    options.address = settings.value(kAddressKey).toString().trimmed();
    return options;
}

void SaveRemoteOptions(const RemoteOptions& options) {
    QSettings settings = ProgramSettings();
    settings.setValue(kEnabledKey, options.enabled);
    settings.setValue(kPortKey, int(options.port));
    settings.setValue(kAddressKey, options.address);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw std::runtime_error("Could not save the remote control options in " +
                                 settings.fileName().toStdString() + ".");
    }
}
