// The reading in a child process: its result comes back whole, a crash, an
// endless loop and a runaway allocation end as a clear outcome, and the
// isolated reading gives what the reading in the process gives.
#include "dxfbuild.h"
#include "isolate.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace trellane;
using fixture::DxfText;

// Each row gives the child its work and the ChildEnd expected of it, and the loop runs every row
// under the same limits. A new way of ending needs only a new row.
TEST(RunInChild, EveryWayTheChildEndsIsTold)
{
    struct Case {
        const char* name;
        std::function<std::string(const ChildProgress&)> work;
        ChildEnd end;
    };
    // 200000 bytes are more than the 65536 a Linux pipe holds by default, so a result cut at one
    // bufferful would show. std::bad_alloc is thrown directly, without using up memory, and must
    // be told apart from the other exception, which counts as a crash.
    const std::vector<Case> cases = {
        {"a result of 200000 bytes", [](const ChildProgress&) { return std::string(200000, 'x'); }, ChildEnd::done},
        {"a segmentation fault", [](const ChildProgress&) { std::raise(SIGSEGV); return std::string(); },
         ChildEnd::crashed},
        {"an abort", [](const ChildProgress&) { std::abort(); return std::string(); }, ChildEnd::crashed},
        {"an exception", [](const ChildProgress&) -> std::string { throw std::runtime_error("x"); },
         ChildEnd::crashed},
        {"an endless loop",
         [](const ChildProgress&) {
             // Each access to a volatile counts as a visible effect, so the compiler may not drop
             // the loop, and unsigned wraps round without undefined overflow.
             volatile unsigned spin = 0;
             for (;;) spin = spin + 1u;
             return std::string();
         },
         ChildEnd::outoftime},
        {"memory exhausted", [](const ChildProgress&) -> std::string { throw std::bad_alloc(); },
         ChildEnd::outofmemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildLimits limits;
        limits.seconds = 1;
        const auto t0 = std::chrono::steady_clock::now();
        const ChildOutcome out = runinchild(c.work, limits);
        EXPECT_EQ(out.end, c.end);
        // What result holds after any other end is left open here.
        if (c.end == ChildEnd::done) {
            EXPECT_EQ(out.result, std::string(200000, 'x'));
        }
        // Far above the limit of one second, so a busy machine passes while a late kill still
        // fails.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
    }
}

TEST(RunInChild, TheMemoryLimitHolds)
{
#if defined(__SANITIZE_ADDRESS__)
    // GTEST_SKIP returns from the test, so the code below is compiled but not run.
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "no address-space limit under the address sanitizer";
#endif
#endif
    ChildLimits limits;
    // Long enough that the memory limit is reached before the time limit, which would give
    // outoftime.
    limits.seconds = 20;
    limits.memory = std::size_t{64} << 20;
    const ChildOutcome out = runinchild(
        [](const ChildProgress&) {
            std::vector<std::unique_ptr<char[]>> keep;
            // 1024 blocks of 1 MiB ask for 1 GiB, sixteen times the limit of 64 MiB. The vector
            // holds every block, so nothing is given back, and the trailing () zeroes each one, so
            // its pages are really written.
            for (int i = 0; i < 1024; ++i) keep.emplace_back(new char[1 << 20]());
            return std::string("not reached");
        },
        limits);
    EXPECT_EQ(out.end, ChildEnd::outofmemory);
}

TEST(RunInChild, ProgressReachesTheParentInOrder)
{
    // Filled by the second lambda, which runs in the parent; a push_back in the child would change
    // only the child's copy.
    std::vector<std::size_t> seen;
    ChildLimits limits;
    limits.seconds = 10;
    const ChildOutcome out = runinchild(
        [](const ChildProgress& report) {
            for (std::size_t i = 1; i <= 5; ++i) report(i * 10, 50);
            return std::string("ok");
        },
        limits, [&](std::size_t done, std::size_t total) {
            EXPECT_EQ(total, 50u);
            seen.push_back(done);
        });
    EXPECT_EQ(out.end, ChildEnd::done);
    EXPECT_EQ(out.result, "ok");
    EXPECT_EQ(seen, (std::vector<std::size_t>{10, 20, 30, 40, 50}));
}

TEST(ReadDxfIsolated, GivesWhatTheReadingInTheProcessGives)
{
    fixture::TempDir dir;
    DxfText t;
    // 0.1 and 1e-7 have no exact binary form, so a transfer that rounds would show in the exact
    // comparisons below.
    t.line(0, 0, 10, 0).arc(5, 5, 2, 10, 80).circle(1, 1, 0.5).line(0.1, 0.2, 0.3, 1e-7);
    t.g(0, "ELLIPSE").g(8, "0").pt(0, 0, 0).pt(1, 20, 0).g(40, 0.5).g(41, 0.0).g(42, 3.0);
    t.g(0, "TEXT").g(8, "0").pt(0, 0, 0).g(40, 1.0).g(1, "x");
    dir.write("a.dxf", fixture::dxffile(t));
    auto in = std::make_unique<Drawing>();
    auto out = std::make_unique<Drawing>();
    const DxfInfo a = readdxf(*in, dir.file("a.dxf"));
    const DxfInfo b = readdxfisolated(*out, dir.file("a.dxf"));
    // Without this, two readings that fail alike would pass as equal.
    ASSERT_EQ(a.status, DxfStatus::ok);
    EXPECT_EQ(b.status, a.status);
    EXPECT_EQ(b.curves, a.curves);
    EXPECT_EQ(b.skipped, a.skipped);
    // The loops below index both drawings by the counts of in, so differing counts must end the
    // test here.
    ASSERT_EQ(out->linecount, in->linecount);
    ASSERT_EQ(out->arccount, in->arccount);
    for (int32_t i = 0; i < in->linecount; ++i) {
        EXPECT_EQ(out->linex1[i], in->linex1[i]);
        EXPECT_EQ(out->liney2[i], in->liney2[i]);
    }
    for (int32_t i = 0; i < in->arccount; ++i) {
        EXPECT_EQ(out->arcr[i], in->arcr[i]);
        EXPECT_EQ(out->arca2[i], in->arca2[i]);
    }
    for (int32_t p = 0; p < in->linecount + in->arccount; ++p) EXPECT_EQ(out->elemorder[p], in->elemorder[p]);

    // A refusal comes back with its message.
    dir.write("b.dxf", "kein DXF\n");
    // out still holds the first drawing, so the zero counts below show that a refused reading
    // empties it.
    const DxfInfo c = readdxfisolated(*out, dir.file("b.dxf"));
    EXPECT_EQ(c.status, DxfStatus::notdxf);
    EXPECT_EQ(c.message, readdxf(*in, dir.file("b.dxf")).message);
    EXPECT_EQ(out->linecount + out->arccount, 0);
}
