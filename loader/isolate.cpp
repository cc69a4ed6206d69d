// The child process of the reading, its limits and the way back of its result.
#include "isolate.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with its own macro, Clang through __has_feature. Either way the one
// macro set here switches off the address-space limit.
#define TRELLANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRELLANE_ASAN 1
#endif
#endif

namespace trellane {

namespace {

// Exit codes of the child besides 0 (result written).
constexpr int exitnomemory = 3;
// Also used when the result could not be written to the pipe. The parent singles out only
// exitnomemory; every other non-zero code ends as crashed.
constexpr int exitthrew = 4;

bool writeall(int fd, const char* p, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A pipe may take only part of the bytes, so the loop goes on from where the last write
        // stopped.
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void put64(std::string& s, uint64_t v)
{
    s.append(reinterpret_cast<const char*>(&v), sizeof v);
}

uint64_t get64(const std::string& s, std::size_t at)
{
    uint64_t v = 0;
    // Copied rather than cast, since a number can start at any offset behind a tag or a text. The
    // caller must have checked that 8 bytes follow `at`.
    std::memcpy(&v, s.data() + at, sizeof v);
    return v;
}

#ifndef TRELLANE_ASAN
// Address space in use now, in bytes (0 when unknown).
std::size_t addressspace()
{
    std::ifstream in("/proc/self/statm");
    std::size_t pages = 0;
    in >> pages;
    // The first number in statm is the total size of the process in pages, hence the factor.
    return in ? pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}
#endif

void setlimits(const ChildLimits& limits)
{
    if (limits.seconds > 0) {
        // A backstop to the parent's clock: CPU time a little past it.
        const auto cpu = static_cast<rlim_t>(limits.seconds) + 5;
        // The soft limit raises SIGXCPU and the hard one, 5 s later, SIGKILL. With 30 s allowed,
        // these fall at 35 s and 40 s of CPU time.
        const rlimit r{cpu, cpu + 5};
        ::setrlimit(RLIMIT_CPU, &r);
    }
#ifndef TRELLANE_ASAN
    // (The address sanitizer reserves terabytes of shadow memory: no limit of
    // the address space can hold under it.)
    if (limits.memory > 0) {
        const auto now = static_cast<rlim_t>(addressspace());
        // The forked child starts with the parent's mappings, so the allowance is added to what is
        // already in use. Otherwise a large parent would use up the child's budget before the
        // reading starts.
        const rlimit r{now + limits.memory, now + limits.memory};
        ::setrlimit(RLIMIT_AS, &r);
    }
#endif
}

// The reading's result as bytes: the info and the store.
std::string pack(const Drawing& d, const DxfInfo& info)
{
    // No field carries a name or a type, so unpack must read in exactly this order. Numbers are in
    // the machine's own byte order, which is enough between a process and its fork.
    std::string s;
    put64(s, static_cast<uint64_t>(info.status));
    put64(s, info.message.size());
    s += info.message;
    // Widened with its sign first, so that a negative code such as -1 survives the way through the
    // unsigned number and back.
    put64(s, static_cast<uint64_t>(static_cast<int64_t>(info.insunits)));
    s.append(reinterpret_cast<const char*>(&info.unitscale), sizeof(double));
    for (const auto* m : {&info.curves, &info.skipped}) {
        put64(s, m->size());
        for (const auto& [k, v] : *m) {
            put64(s, k.size());
            s += k;
            put64(s, static_cast<uint64_t>(v));
        }
    }
    put64(s, static_cast<uint64_t>(d.linecount));
    put64(s, static_cast<uint64_t>(d.arccount));
    auto dbl = [&](double v) { s.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (int32_t i = 0; i < d.linecount; ++i) {
        dbl(d.linex1[i]);
        dbl(d.liney1[i]);
        dbl(d.linex2[i]);
        dbl(d.liney2[i]);
    }
    for (int32_t i = 0; i < d.arccount; ++i) {
        dbl(d.arccx[i]);
        dbl(d.arccy[i]);
        dbl(d.arcr[i]);
        dbl(d.arca1[i]);
        dbl(d.arca2[i]);
    }
    for (int32_t p = 0; p < d.linecount + d.arccount; ++p) put64(s, static_cast<uint64_t>(d.elemorder[p]));
    return s;
}

// The reverse of pack; false when the bytes do not hold a whole result.
bool unpack(const std::string& s, Drawing& d, DxfInfo& info)
{
    std::size_t at = 0;
    // Written without at + n, which could wrap around for a huge damaged length and then pass as
    // fitting.
    auto need = [&](std::size_t n) { return n <= s.size() && at <= s.size() - n; };
    auto u64 = [&](uint64_t& v) {
        if (!need(8)) return false;
        v = get64(s, at);
        at += 8;
        return true;
    };
    auto text = [&](std::string& t) {
        uint64_t n = 0;
        if (!u64(n) || !need(n)) return false;
        t.assign(s, at, n);
        at += n;
        return true;
    };
    auto dbl = [&](double& v) {
        if (!need(8)) return false;
        std::memcpy(&v, s.data() + at, 8);
        at += 8;
        return true;
    };
    uint64_t v = 0;
    // The range check relies on aborted being the last enumerator; a status added after it would
    // be rejected here.
    if (!u64(v) || v > static_cast<uint64_t>(DxfStatus::aborted)) return false;
    info.status = static_cast<DxfStatus>(v);
    if (!text(info.message) || !u64(v)) return false;
    info.insunits = static_cast<int>(static_cast<int64_t>(v));
    if (!dbl(info.unitscale)) return false;
    for (auto* m : {&info.curves, &info.skipped}) {
        uint64_t n = 0;
        if (!u64(n)) return false;
        for (uint64_t i = 0; i < n; ++i) {
            std::string k;
            if (!text(k) || !u64(v)) return false;
            (*m)[k] = static_cast<long>(v);
        }
    }
    uint64_t lines = 0, arcs = 0;
    // Both counts are checked before anything is stored, because they bound the writes into the
    // store's arrays below.
    if (!u64(lines) || !u64(arcs) || lines > static_cast<uint64_t>(maxlines) || arcs > static_cast<uint64_t>(maxarcs)) {
        return false;
    }
    // The counts stay 0 until every element has been read, so a result that breaks off midway
    // leaves the store empty.
    d.linecount = 0;
    d.arccount = 0;
    for (uint64_t i = 0; i < lines; ++i) {
        const auto j = static_cast<int32_t>(i);
        if (!dbl(d.linex1[j]) || !dbl(d.liney1[j]) || !dbl(d.linex2[j]) || !dbl(d.liney2[j])) return false;
    }
    for (uint64_t i = 0; i < arcs; ++i) {
        const auto j = static_cast<int32_t>(i);
        if (!dbl(d.arccx[j]) || !dbl(d.arccy[j]) || !dbl(d.arcr[j]) || !dbl(d.arca1[j]) || !dbl(d.arca2[j])) {
            return false;
        }
    }
    for (uint64_t p = 0; p < lines + arcs; ++p) {
        if (!u64(v)) return false;
        d.elemorder[static_cast<int32_t>(p)] = static_cast<int32_t>(v);
    }
    d.linecount = static_cast<int32_t>(lines);
    d.arccount = static_cast<int32_t>(arcs);
    // Left-over bytes also make the result invalid. The counts are already set by then, so the
    // caller has to clear them on false.
    return at == s.size();
}

}  // namespace

ChildLimits readlimits(std::size_t size)
{
    const double mb = static_cast<double>(size) / (1 << 20);
    ChildLimits l;
    l.seconds = 30 + 4 * mb;
    // For a file of 10 MB this gives 30 + 40 = 70 s and 512 + 480 = 992 MB.
    l.memory = (std::size_t{512} << 20) + 48 * size;
    return l;
}

// Forks, runs `work` in the child and collects its string through a pipe. The stream is any number
// of 17-byte progress records ('P', done, total), then one result ('R', length, bytes). `progress`
// is called in the parent, while changes `work` makes to memory stay in the child.
ChildOutcome runinchild(const std::function<std::string(const ChildProgress&)>& work,
                        const ChildLimits& limits, const DxfProgress& progress)
{
    ChildOutcome out;
    int fds[2];
    if (::pipe(fds) != 0) return out;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return out;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Set after the fork, so they bind only the child, and before the work, so they cover all
        // of it.
        setlimits(limits);
        const int fd = fds[1];
        int code = 0;
        try {
            const ChildProgress report = [fd](std::size_t done, std::size_t total) {
                std::string rec(1, 'P');
                put64(rec, done);
                put64(rec, total);
                writeall(fd, rec.data(), rec.size());
            };
            const std::string result = work(report);
            std::string head(1, 'R');
            put64(head, result.size());
            code = writeall(fd, head.data(), head.size()) && writeall(fd, result.data(), result.size()) ? 0 : exitthrew;
        } catch (const std::bad_alloc&) {
            code = exitnomemory;
        } catch (...) {
            code = exitthrew;
        }
        // No destructors, no atexit handlers of the parent's libraries.
        ::_exit(code);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(limits.seconds * 1000));
    std::string buf;
    bool havebody = false;
    bool timedout = false;
    char chunk[1 << 16];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (limits.seconds > 0 && left <= 0) {
            timedout = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most a second at a time, then looks at the clock again. Without a time limit
        // the loop runs until the pipe ends.
        const int ready = ::poll(&p, 1, limits.seconds > 0 ? static_cast<int>(std::min<long long>(left, 1000)) : 1000);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        // 0 means the child's end of the pipe is closed. That shows only because the parent closed
        // its own copy of the write end after the fork.
        if (n <= 0) break;
        buf.append(chunk, static_cast<std::size_t>(n));
        // Progress records as they come; the result stays in buf whole.
        while (!havebody && !buf.empty()) {
            if (buf[0] == 'P') {
                // A read can end in the middle of a record; the rest comes with a later chunk.
                if (buf.size() < 17) break;
                if (progress) progress(get64(buf, 1), get64(buf, 9));
                buf.erase(0, 17);
            } else {
                // From here on the bytes are no longer searched for records, and the 'R' stays at
                // the front of buf for the check at the end.
                havebody = true;
            }
        }
    }
    ::close(fds[0]);
    // Must come before waitpid, which would otherwise wait for a child that is still working.
    if (timedout) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Both signals are how the CPU limit ends a child, so they count as out of time even if the
    // parent's own clock had not run out.
    if (timedout || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
        out.end = ChildEnd::outoftime;
        return out;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == exitnomemory) {
        out.end = ChildEnd::outofmemory;
        return out;
    }
    // Exit code 0 alone is not enough: the announced length must match what arrived, so a result
    // of 100 bytes needs 109 in buf. The size test comes first because get64 does not check.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !havebody || buf.size() < 9 || buf[0] != 'R' ||
        get64(buf, 1) != buf.size() - 9) {
        out.end = ChildEnd::crashed;
        return out;
    }
    out.end = ChildEnd::done;
    out.result = buf.substr(9);
    return out;
}

DxfInfo readdxfisolated(Drawing& d, const std::string& path, const DxfProgress& progress)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // If the size cannot be found, the base limits for an empty file apply and the child's readdxf
    // deals with the path.
    const ChildLimits limits = readlimits(ec ? 0 : static_cast<std::size_t>(size));
    d.linecount = 0;
    d.arccount = 0;
    const ChildOutcome outcome = runinchild(
        [&](const ChildProgress& report) {
            // The child fills a store of its own; the caller's is filled only by unpack in the
            // parent.
            auto mine = std::make_unique<Drawing>();
            const DxfInfo info = readdxf(*mine, path, [&](std::size_t done, std::size_t total) { report(done, total); });
            return pack(*mine, info);
        },
        limits, progress);
    DxfInfo info;
    const char* why = nullptr;
    switch (outcome.end) {
    case ChildEnd::done:
        // A reading that ended with an error status, such as notdxf, also comes back this way with
        // its own message. The status aborted below is for a child that gave no usable result.
        if (unpack(outcome.result, d, info)) return info;
        why = "das Ergebnis kam nicht vollständig zurück";
        break;
    case ChildEnd::crashed:
        why = "der Leseprozess ist abgestürzt";
        break;
    case ChildEnd::outofmemory:
        why = "der Speicher reichte nicht";
        break;
    case ChildEnd::outoftime:
        why = "die Zeit reichte nicht";
        break;
    }
    // A failed unpack may have left counts and half of the info behind, so both are reset before
    // the message is set.
    d.linecount = 0;
    d.arccount = 0;
    info = DxfInfo{};
    info.status = DxfStatus::aborted;
    info.message = dxfmessage(DxfStatus::aborted, path, why);
    return info;
}

}  // namespace trellane
