// Errors at the edges of a run, outside its steps' own work: in the chaining
// that ends the conversion and in the correction's first label, before the
// grid pass. Each is reported and the drawing from before the run comes back.
#include "convert/convert.h"
#include "prepare/prepare.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

using namespace trellane;
using fixture::addline;
using fixture::storevalues;
using fixture::RecordingPort;

namespace {

void polygon(Drawing& d, int n)
{
    const double pi = 3.14159265358979;
    for (int k = 0; k < n; ++k) {
        const double a = 2 * pi * k / n, b = 2 * pi * (k + 1) / n;
        addline(d, 30 + 25 * std::cos(a), 30 + 25 * std::sin(a), 30 + 25 * std::cos(b), 30 + 25 * std::sin(b));
    }
}

}  // namespace

TEST(RunErrors, AnErrorInTheConversionsFinalChainingRollsBack)
{
    // The last event of a whole run lies in the chaining after the steps.
    Drawing probe;
    RecordingPort probeport;
    probe.ui = &probeport;
    polygon(probe, 120);
    ASSERT_TRUE(runconversion(probe));

    Drawing d;
    RecordingPort port;
    d.ui = &port;
    polygon(d, 120);
    const auto before = storevalues(d);
    port.onevents = [&] {
        if (port.eventcount == probeport.eventcount) throw std::runtime_error("in the chaining");
    };
    EXPECT_FALSE(runconversion(d));
    EXPECT_EQ(storevalues(d), before);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"Fehler bei der Konvertierung: in the chaining"});
    EXPECT_EQ(d.cancelflag, 0);
}

TEST(RunErrors, AnErrorBeforeTheGridPassEndsTheCorrectionLikeAFileError)
{
    fixture::TempDir dir;
    Drawing d;
    RecordingPort port;
    d.ui = &port;
    d.installdir = dir.folder();
    addline(d, 0, 0, 10, 0);
    addline(d, 10, 0, 10, 10);
    const auto before = storevalues(d);
    // The first event: the one after the label "Erstelle Kontur....".
    port.onevents = [&] {
        if (port.eventcount == 1) throw std::runtime_error("at the label");
    };
    EXPECT_TRUE(correction(d)) << "it ends as a completed run";
    EXPECT_EQ(storevalues(d), before);
    EXPECT_EQ(port.messages(), std::vector<std::string>{"File access error !"});
    EXPECT_EQ(d.corrdone, 1);
}
