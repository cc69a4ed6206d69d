// Runs a fast routine and its plain reference on copies of one drawing, with
// the same progress form and a cancel at the same event, and checks that
// they leave everything the same: every slot of the store and of the lists
// (bit for bit, slots behind the counts and the storage taken included), the
// counts and flags, and the whole sequence of port calls.
#pragma once

#include "store/store.h"

#include "fakeport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

namespace trellane::same {

template <typename T, std::size_t N>
void expectslots(const Slots<T, N>& a, const Slots<T, N>& b, const char* name, const std::string& where)
{
    ASSERT_EQ(a.allocated(), b.allocated()) << name << " " << where;
    for (std::size_t i = 0; i < a.allocated(); ++i) {
        const auto u = static_cast<std::ptrdiff_t>(i);
        const T x = a[u], y = b[u];
        ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0) << name << "[" << i << "] " << x << " / " << y << " " << where;
    }
}

inline void expectdrawing(const Drawing& a, const Drawing& b, const std::string& where)
{
    ASSERT_EQ(a.linecount, b.linecount) << where;
    ASSERT_EQ(a.arccount, b.arccount) << where;
    ASSERT_EQ(a.ptcount, b.ptcount) << where;
    ASSERT_EQ(a.junctcount, b.junctcount) << where;
    ASSERT_EQ(a.cancelflag, b.cancelflag) << where;
    ASSERT_EQ(a.anglehover, b.anglehover) << where;
    expectslots(a.linex1, b.linex1, "linex1", where);
    expectslots(a.liney1, b.liney1, "liney1", where);
    expectslots(a.linex2, b.linex2, "linex2", where);
    expectslots(a.liney2, b.liney2, "liney2", where);
    expectslots(a.arccx, b.arccx, "arccx", where);
    expectslots(a.arccy, b.arccy, "arccy", where);
    expectslots(a.arcr, b.arcr, "arcr", where);
    expectslots(a.arca1, b.arca1, "arca1", where);
    expectslots(a.arca2, b.arca2, "arca2", where);
    expectslots(a.linecontour, b.linecontour, "linecontour", where);
    expectslots(a.arccontour, b.arccontour, "arccontour", where);
    expectslots(a.elemorder, b.elemorder, "elemorder", where);
    expectslots(a.ptx, b.ptx, "ptx", where);
    expectslots(a.pty, b.pty, "pty", where);
    expectslots(a.ptangle, b.ptangle, "ptangle", where);
    expectslots(a.ptelem, b.ptelem, "ptelem", where);
    expectslots(a.ptend, b.ptend, "ptend", where);
    expectslots(a.junctx, b.junctx, "junctx", where);
    expectslots(a.juncty, b.juncty, "juncty", where);
}

inline void expectcalls(const fixture::RecordingPort& a, const fixture::RecordingPort& b, const std::string& where)
{
    ASSERT_EQ(a.calls.size(), b.calls.size()) << where;
    for (std::size_t i = 0; i < a.calls.size(); ++i) {
        const auto& p = a.calls[i];
        const auto& q = b.calls[i];
        ASSERT_TRUE(p.kind == q.kind && p.form == q.form && p.control == q.control && p.text == q.text)
            << where << " call " << i << ": " << p.kind << " " << p.control << " " << p.text << " / " << q.kind
            << " " << q.control << " " << q.text;
    }
}

// A drawing with its recording port; a cancel at event number cancelat (0:
// none) sets cancelflag from inside the events.
struct Run {
    Drawing d;
    fixture::RecordingPort port;

    Run(const Drawing& from, int16_t form, int cancelat) : d(from)
    {
        d.ui = &port;
        d.progressform = form;
        if (cancelat > 0) {
            port.onevents = [this, cancelat] {
                if (port.eventcount == cancelat) d.cancelflag = 1;
            };
        }
    }
};

// The routine and its reference on copies of base; returns the number of
// events the reference let run (to place cancels).
template <typename Fast, typename Plain>
int compare(const Drawing& base, int16_t form, int cancelat, Fast fast, Plain plain, const std::string& where)
{
    Run a(base, form, cancelat), b(base, form, cancelat);
    fast(a.d);
    plain(b.d);
    expectdrawing(a.d, b.d, where);
    if (!::testing::Test::HasFatalFailure()) expectcalls(a.port, b.port, where);
    return b.port.eventcount;
}

// compare for each progress form, without a cancel and then with one at an
// event picked among those of the reference's run (pick(n): 0 .. n - 1).
template <typename Pick, typename Fast, typename Plain>
void bothways(Pick&& pick, const Drawing& d, std::initializer_list<int16_t> forms, Fast fast, Plain plain,
              const std::string& name)
{
    for (const int16_t form : forms) {
        const std::string where = name + " form " + std::to_string(form);
        const int events = compare(d, form, 0, fast, plain, where);
        if (::testing::Test::HasFatalFailure() || events == 0) continue;
        const int at = 1 + pick(events);
        compare(d, form, at, fast, plain, where + " cancel at " + std::to_string(at));
        if (::testing::Test::HasFatalFailure()) return;
    }
}

}  // namespace trellane::same
