#pragma once

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

/// An Xvfb of a test's own on a free display, which it picks itself and names when
/// it is ready for clients; a test may do to it what it must not do to the shared one
/// (leave stale properties behind, kill it mid-run).
class OwnXServer {
public:
    /// `extra`: options after the display's, such as "-noreset"; `screen` the one
    /// screen's "WIDTHxHEIGHTxDEPTH".
    explicit OwnXServer(const std::vector<std::string>& extra = {}, const char* screen = "1024x768x24") {
        if (access("/usr/bin/Xvfb", X_OK) != 0)
            return;
        int ready[2];
        if (pipe(ready) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            std::vector<const char*> argv = {"Xvfb", "-displayfd", fd.c_str(), "-nolisten",
                                             "tcp",  "-screen",    "0",        screen};
            for (const std::string& option : extra)
                argv.push_back(option.c_str());
            argv.push_back(nullptr);
            execv("/usr/bin/Xvfb", const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(ready[1]);
        std::string number;
        pollfd wait = {ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~OwnXServer() { Kill(SIGTERM); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    /// Ends the server with `signal` and waits for it.
    void Kill(int signal) {
        if (m_pid > 0) {
            kill(m_pid, signal);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

    /// Empty when no server could be started.
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

/// DISPLAY set to another display for as long as the object lives.
class DisplaySwitch {
public:
    explicit DisplaySwitch(const std::string& display) {
        const char* saved = std::getenv("DISPLAY");
        m_had = saved != nullptr;
        m_saved = m_had ? saved : "";
        setenv("DISPLAY", display.c_str(), 1);
    }
    ~DisplaySwitch() {
        if (m_had)
            setenv("DISPLAY", m_saved.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }
    DisplaySwitch(const DisplaySwitch&) = delete;
    DisplaySwitch& operator=(const DisplaySwitch&) = delete;

private:
    bool m_had = false;
    std::string m_saved;
};
