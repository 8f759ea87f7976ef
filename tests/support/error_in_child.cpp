#include "tests/support/error_in_child.h"

#include <sys/wait.h>
#include <unistd.h>

#include <exception>

std::string ErrorInChild(const std::function<void()>& act) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return "pipe failed";
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        close(pipeEnds[0]);
        std::string message;
        try {
            act();
        } catch (const std::exception& error) {
            message = error.what();
        }
        (void)!::write(pipeEnds[1], message.data(), message.size());
        _exit(0);
    }
    close(pipeEnds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the child was ended by signal " + std::to_string(WTERMSIG(status));
    return message;
}
