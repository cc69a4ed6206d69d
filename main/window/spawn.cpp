// Programs started as children in a session of their own and waited for in
// the background. A program started with a double fork (as Qt starts a
// detached one) belongs to the system's first process, which need not wait
// for it at once: each help viewer stayed behind as a zombie until the
// command that had started the main program ended.
#include "spawn.h"

#include <QObject>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace trellane {

namespace {

// Waits for the children of one owner without blocking: a few times a second
// while any of them runs.
class Reaper : public QObject {
public:
    explicit Reaper(QObject* owner) : QObject(owner)
    {
        timer_.setInterval(200);
        connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
    }

    void add(pid_t pid)
    {
        pids_.push_back(pid);
        if (!timer_.isActive()) timer_.start();
    }

private:
    void poll()
    {
        std::erase_if(pids_, [](pid_t pid) {
            int status = 0;
            pid_t r = 0;
            do {
                r = waitpid(pid, &status, WNOHANG);
            } while (r < 0 && errno == EINTR);
            return r != 0;  // ended and waited for, or no child of ours
        });
        if (pids_.empty()) timer_.stop();
    }

    QTimer timer_;
    std::vector<pid_t> pids_;
};

Reaper& reaperof(QObject* owner)
{
    for (QObject* c : owner->children()) {
        if (auto* r = dynamic_cast<Reaper*>(c)) return *r;
    }
    return *new Reaper(owner);
}

}  // namespace

bool spawnprogram(const std::string& program, const std::vector<std::string>& args, const std::string& folder,
                  QObject* owner)
{
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t files;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&files);
    // A session of its own and the signals as a fresh program has them; no
    // file of this program stays open in it.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&files, folder.c_str());
    posix_spawn_file_actions_addclosefrom_np(&files, 3);

    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &files, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) return false;
    if (owner) reaperof(owner).add(pid);
    return true;
}

}  // namespace trellane
