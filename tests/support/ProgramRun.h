#pragma once
// Runs a program of the build as a player's shell would and keeps what it printed (stdout and
// stderr together) and its exit code.

#include <cstdio>
#include <string>
#include <sys/wait.h>

struct ProgramRun {
    int exitCode = -1;
    std::string output;

    // `command` goes to the shell with no sound or video device.
    static ProgramRun of(const std::string& command) {
        ProgramRun r;
        FILE* pipe = popen(("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + command + " 2>&1").c_str(), "r");
        if (!pipe) {
            return r;
        }
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) {
            r.output += buffer;
        }
        const int status = pclose(pipe);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};
