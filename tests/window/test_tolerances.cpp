// The tolerance text boxes and scroll bars of the conversion and smoothing
// dialogs: T and TL read from the boxes and checked at Start, and the rules
// by which a box and its scroll bar rewrite each other.
#include "window/tolerances.h"
#include "store/store.h"

#include "fakeport.h"

#include <gtest/gtest.h>

using namespace trellane;
using trellane::fixture::RecordingPort;

TEST(CheckConvTol, AcceptedAndRefused)
{
    // Leading blanks are skipped and reading stops where the number ends: " .5" gives 0.5, while
    // "0,5" stops at the comma and gives 0, as do "" and "abc". These zeros lie below 0.01 and get
    // the same message as 0.009.
    const struct {
        const char* text;
        bool ok;
        double t;
    } cases[] = {
        {"0.01", true, 0.01},      {"2", true, 2},           {" .5", true, 0.5},
        {"0.009", false, 0.009},   {"2.001", false, 2.001},  {"0,5", false, 0},
        {"", false, 0},            {"abc", false, 0},        {"-1", false, -1},
    };
    for (const auto& c : cases) {
        Drawing d;
        fixture::RecordingPort port;
        d.ui = &port;
        // Preset to a number that no case expects, so the check on t proves that the value is
        // written even when it is refused.
        double t = -7;
        EXPECT_EQ(checkconvtol(d, c.text, t), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(t, c.t) << c.text;
        if (c.ok) {
            EXPECT_TRUE(port.calls.empty()) << c.text;
        } else {
            ASSERT_EQ(port.calls.size(), 1u) << c.text;
            EXPECT_EQ(port.calls[0].text, "T außerhalb Wertbereich (0.01 bis 2)");
            // For a message the recording port keeps the title in control and the icon in form.
            EXPECT_EQ(port.calls[0].control, "Abbruch");
            EXPECT_EQ(port.calls[0].form, static_cast<int>(Icon::critical));
        }
    }
}

TEST(Smoothingstart, ToleranceBoundsAreAcceptedAndValuesOutsideRefused)
{
    // T and TL have different lower bounds, 0.01 and 0.1, and the message names the one that was
    // broken. TL is checked only when ticked: "x" and 5 pass without the tick.
    const struct {
        const char* name;
        const char* t;
        bool ticked;
        const char* tl;
        bool ok;
        const char* message;
    } cases[] = {
        {"T 0.01", "0.01", false, "0.15", true, nullptr},
        {"T 2", "2", false, "0.15", true, nullptr},
        {"T 0.009", "0.009", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"T 2.001", "2.001", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"T no number", "abc", false, "0.15", false, "T außerhalb Wertbereich (0.01 bis 2)"},
        {"TL 0.1 ticked", "0.1", true, "0.1", true, nullptr},
        {"TL 2 ticked", "0.1", true, "2", true, nullptr},
        {"TL 0.099 ticked", "0.1", true, "0.099", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"TL 2.001 ticked", "0.1", true, "2.001", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"TL no number ticked", "0.1", true, "x", false, "T außerhalb Wertbereich (0.1 bis 2)"},
        {"any TL unticked", "0.1", false, "x", true, nullptr},
        {"TL 5 unticked", "0.1", false, "5", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        // Differs from the expected 0.15, which shows that minradius is set even when the start is
        // refused.
        d.minradius = 3;
        EXPECT_EQ(smoothingstart(d, c.t, c.ticked, c.tl), c.ok);
        EXPECT_EQ(d.minradius, 0.15);
        EXPECT_EQ(d.smootht, leadnum(c.t));  // also a refused value stays
        if (c.message) {
            ASSERT_EQ(port.messages().size(), 1u);
            EXPECT_EQ(port.messages()[0], c.message);
            EXPECT_EQ(port.calls.back().control, "Abbruch");
            EXPECT_EQ(port.calls.back().form, static_cast<int>(Icon::critical));
        } else {
            EXPECT_TRUE(port.messages().empty());
            EXPECT_EQ(d.smootht2, d.smootht);
            // An unticked TL is stored without a check, so 5 stays 5 although the limit is 2.
            EXPECT_EQ(d.smoothtl, leadnum(c.tl));
            EXPECT_EQ(d.tloption, c.ticked ? 1 : 0);
        }
    }
}

TEST(Smoothingstart, RefusedTLKeepsTheValuesReadBeforeIt)
{
    Drawing d;
    d.setting5 = 4;
    // T is accepted and copied to smootht2 before TL is judged. TL's 3 exceeds the limit of 2, and
    // the refusal takes none of the stored values back; setting5 goes to 0 as well.
    EXPECT_FALSE(smoothingstart(d, "0.3", true, "3"));
    EXPECT_EQ(d.smootht, 0.3);
    EXPECT_EQ(d.smootht2, 0.3);
    EXPECT_EQ(d.smoothtl, 3);
    EXPECT_EQ(d.tloption, 1);
    EXPECT_EQ(d.setting5, 0);
}

TEST(Tolerancefields, TextAndScrollBarRewriteEachOther)
{
    // The bar counts hundredths. The text has a leading blank, no zero before the point and no
    // trailing zeros, so 10 becomes " .1".
    EXPECT_EQ(scrolltext(37), " .37");
    EXPECT_EQ(scrolltext(10), " .1");
    EXPECT_EQ(scrolltext(200), " 2");
    // The text's number is multiplied by 100 and rounded, halves going to the even neighbour: 12.5
    // gives 12 and 37.5 gives 38. Both 0.125 and 0.375 are exact in binary, so these are true
    // halves.
    const struct {
        const char* name;
        const char* text;
        double lo;
        bool ok;
        int value;
    } cases[] = {
        {"0.456 rounds to 46", "0.456", 0.01, true, 46},
        {"half rounds to even, down", "0.125", 0.01, true, 12},
        {"half rounds to even, up", "0.375", 0.01, true, 38},
        {"lowest T", "0.01", 0.01, true, 1},
        {"highest", "2", 0.1, true, 200},
        {"above the range", "2.001", 0.01, false, -1},
        {"below TL's range", "0.09", 0.1, false, -1},
        {"no number", "abc", 0.01, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused text must leave the value as it was; -1 is no result of an accepted text, so a
        // stray write shows.
        int value = -1;
        EXPECT_EQ(tolscroll(c.text, c.lo, 2, value), c.ok);
        EXPECT_EQ(value, c.value);
    }
    // Typing 0.456 and leaving the box: the scroll bar's 46 rewrites the box.
    int value = 0;
    ASSERT_TRUE(tolscroll("0.456", 0.01, 2, value));
    EXPECT_EQ(scrolltext(value), " .46");
}
