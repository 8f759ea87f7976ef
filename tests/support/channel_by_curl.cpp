/*
 * Finds a running presentation's control channel through its announcement file and questions it by
 * running curl. FindChannel reads runtimeFolder/lumacue/presentation-<pid>.json, and a missing or
 * unparsable file leaves the url empty, giving nullopt. Ask has curl print a newline and the HTTP
 * code after the body. The last line is therefore the status and everything before it is the JSON
 * body.
 */
#include "tests/support/channel_by_curl.h"

#include <QByteArray>
#include <QJsonDocument>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/child_process.h"

std::optional<ChannelAddress> FindChannel(const std::filesystem::path& runtimeFolder, int pid) {
    std::ifstream file(runtimeFolder / "lumacue" /
                       ("presentation-" + std::to_string(pid) + ".json"));
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const QJsonObject announced = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    if (announced.value("url").toString().isEmpty()) return std::nullopt;
    return ChannelAddress{announced.value("url").toString().toStdString(),
                          announced.value("token").toString().toStdString()};
}

ChannelReply Ask(const ChannelAddress& channel, const std::string& command) {
    std::vector<std::string> curl{"curl",           "-s", "-w",
                                  "\n%{http_code}", "-H", "Authorization: Bearer " + channel.token};
    if (!command.empty()) {
        // With a body, curl sends a POST.
        curl.insert(curl.end(), {"-H", "Content-Type: application/json", "--data-binary", command});
    }
    curl.push_back(channel.url + (command.empty() ? "/api/state" : "/api/command"));
    const std::string output = RunCommand(curl);
    const std::size_t lastLine = output.rfind('\n');
    // With no newline there is no status line to read, so the reply keeps status 0 and an empty
    // body.
    if (lastLine == std::string::npos) return {};
    return {
        std::atoi(output.c_str() + lastLine + 1),
        QJsonDocument::fromJson(QByteArray::fromStdString(output.substr(0, lastLine))).object()};
}
