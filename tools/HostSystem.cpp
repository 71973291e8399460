/*
 * Turns command-line bytes into paths, makes folders and runs helper programs through POSIX calls.
 * RunProgram starts the child with its standard error on a pipe, then alternates between emptying
 * the pipe and polling for the exit, until the child ends or its time is up.
 */
#include "HostSystem.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "Platform.h"

namespace tarvik {

std::u16string HostPath(std::string_view arg) {
    std::u16string path;
    PathFromBytes(arg, path);  // never refused here: a POSIX name is bytes
    return path;
}

bool CreateFolder(std::u16string_view name) {
    const std::string path = PathBytes(name);
    if (mkdir(path.c_str(), 0755) == 0) return true;
    // mkdir also fails when the name exists: a folder there counts as success, a file does not.
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// A file descriptor closed with its scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

ProgramEnd RunProgram(const std::vector<std::u16string>& argv, int seconds) {
    ProgramEnd end;
    if (argv.empty()) return end;
    std::vector<std::string> args;
    for (const auto& a : argv) args.push_back(PathBytes(a));
    std::vector<char*> raw;
    // Done once args is complete: raw points into its strings, which a later push_back could move.
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    // Its standard error into a pipe: what it says is said in one line.
    int pipeEnds[2];
    // Non-blocking, so drain returns when the pipe is empty; closed on exec, so the child keeps
    // only the copy on descriptor 2.
    if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) return end;
    const Descriptor said{pipeEnds[0]};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 2);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) return end;
    std::string text;
    const auto drain = [&] {
        char buffer[4096];
        for (ssize_t n; (n = read(said.fd, buffer, sizeof buffer)) > 0;) {
            // Reading goes on when enough is kept, so the pipe is still emptied; text reaches at
            // most 4095 + 4096 bytes.
            if (text.size() < sizeof buffer) text.append(buffer, static_cast<size_t>(n));
        }
    };
    // Waited for in short steps up to the time limit.
    constexpr int kStepMicroseconds = 10000;
    int status = 0;
    for (long waited = 0;; waited += kStepMicroseconds) {
        drain();
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) return end;
        // Only the sleeps are counted: 2 seconds allow 200 steps.
        if (waited >= seconds * 1000000L) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            end.how = ProgramEnd::How::TimedOut;
            return end;
        }
        usleep(kStepMicroseconds);
    }
    // Takes what was written between the last read and the exit.
    drain();
    end.how = WIFEXITED(status) ? ProgramEnd::How::Exited : ProgramEnd::How::Killed;
    end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 0;
    end.said = text.substr(0, text.find('\n'));
    return end;
}

}  // namespace tarvik
