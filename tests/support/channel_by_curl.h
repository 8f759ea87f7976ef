#pragma once

#include <QJsonObject>
#include <filesystem>
#include <optional>
#include <string>

// A running presentation's control channel, as its announcement in the runtime folder gives it,
// spoken to with curl: black-box tests steer and read the program as any other client would.
struct ChannelAddress {
    std::string url;
    std::string token;
};

// The channel the presentation with process id `pid` announced in `runtimeFolder`; nullopt until
// it has.
std::optional<ChannelAddress> FindChannel(const std::filesystem::path& runtimeFolder, int pid);

struct ChannelReply {
    int status = 0;    // the HTTP status; 0 when no answer came
    QJsonObject body;  // the answer's JSON object
};

// A GET of /api/state, or a POST of `command` (a JSON object) to /api/command.
ChannelReply Ask(const ChannelAddress& channel, const std::string& command = {});
