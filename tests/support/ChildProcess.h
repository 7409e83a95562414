#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace tavrix_test {

/// Exit code with which a child says that its test cannot run on this machine; its text says why.
constexpr int kChildCannotRun = 77;

/// What a child process answered: its exit code (-1 when it did not exit) and its text.
struct ChildAnswer {
    int exitCode = -1;
    std::string text;
};

/// Runs body in a forked child, which answers in body's result (its exit code) and in the text
/// body left; the child never comes back into the test.
inline ChildAnswer RunInChild(const std::function<int(std::string& text)>& body) {
    ChildAnswer answer;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return answer;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return answer;
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string text;
        const int code = body(text);
        (void)!::write(pipeEnds[1], text.data(), text.size());
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    char buffer[1024];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        answer.text.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) == child && WIFEXITED(status))
        answer.exitCode = WEXITSTATUS(status);
    return answer;
}

/// Runs each body in a forked child of its own, all started together (none begins before every
/// child exists), and waits for them all; the answers come in the order of the bodies.
inline std::vector<ChildAnswer> RunTogether(
    const std::vector<std::function<int(std::string& text)>>& bodies) {
    std::vector<ChildAnswer> answers(bodies.size());
    int start[2];
    if (::pipe(start) != 0) return answers;
    struct Child {
        pid_t pid = -1;
        int output = -1;
    };
    std::vector<Child> children;
    for (const auto& body : bodies) {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) break;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeEnds[0]);
            ::close(start[1]);
            char go;
            (void)!::read(start[0], &go, 1);
            std::string text;
            const int code = body(text);
            (void)!::write(pipeEnds[1], text.data(), text.size());
            ::_exit(code);
        }
        ::close(pipeEnds[1]);
        children.push_back({pid, pipeEnds[0]});
    }
    ::close(start[0]);
    ::close(start[1]);
    for (std::size_t i = 0; i < children.size(); ++i) {
        char buffer[1024];
        for (ssize_t n; (n = ::read(children[i].output, buffer, sizeof buffer)) > 0;)
            answers[i].text.append(buffer, static_cast<std::size_t>(n));
        ::close(children[i].output);
        int status = 0;
        if (children[i].pid > 0 && ::waitpid(children[i].pid, &status, 0) == children[i].pid &&
            WIFEXITED(status))
            answers[i].exitCode = WEXITSTATUS(status);
    }
    return answers;
}

/// In a child: gives the process a private mount namespace of its own. The super-user makes one
/// directly; anyone else, where asUserToo and the system allow it, first becomes root of a user
/// namespace. False with the reason in text when it cannot.
inline bool EnterPrivateMountNamespace(std::string& text, bool asUserToo) {
    auto fail = [&](const char* reason) {
        text = std::string(reason) + ": " + std::strerror(errno);
        return false;
    };
    if (::unshare(CLONE_NEWNS) != 0) {
        if (!asUserToo) return fail("no mount namespace");
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return fail("no mount namespace");
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1\n";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1\n";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return fail("mounts cannot be made private");
    return true;
}

/// In a child: text with the reason of the last failed call, for a kChildCannotRun answer.
inline int CannotRun(std::string& text, const char* reason) {
    text = std::string(reason) + ": " + std::strerror(errno);
    return kChildCannotRun;
}

}  // namespace tavrix_test
