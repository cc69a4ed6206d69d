// The run driver: the undo copy, the steps in their order with the cancel
// tests they ask for, the roll-back on a cancel, the report and roll-back on
// an error in the order the run asks for, and the two orders of the undo
// roll-back.
#include "store/store.h"

#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace trellane;
using fixture::addline;
using fixture::RecordingPort;

namespace {

// A plan whose steps log their names; `cancelat` sets cancelflag in that
// step, `throwat` throws there (`plain`: something that is no std::exception).
struct Rig {
    Drawing d;
    std::vector<std::string> log;
    Runplan plan;

    // The step, rollback and report closures hold `this`, so a Rig must stay where it was built
    // until the run is over; a copied or moved one would still log to, and cancel, the first
    // object. The line added here gives the undo copy something to count.
    Rig(const std::vector<std::pair<std::string, bool>>& steps, const std::string& cancelat,
        const std::string& throwat = "", bool plain = false)
    {
        addline(d, 0, 0, 1, 0);
        for (const auto& [name, test] : steps) {
            plan.steps.push_back({[this, name, cancelat, throwat, plain] {
                                      // The name is logged before the flag is set or anything is
                                      // thrown, so a step that cancels or fails still appears in
                                      // the log.
                                      log.push_back(name);
                                      if (name == cancelat) d.cancelflag = 1;
                                      if (name == throwat) {
                                          if (plain) throw 7;
                                          throw std::runtime_error("bad " + name);
                                      }
                                  },
                                  test});
        }
        plan.rollback = [this] { log.push_back("rollback"); };
        // A null text is logged as "-", because building a std::string from a null pointer is
        // undefined. The case that throws the int 7 expects exactly this "report -".
        plan.report = [this](const char* what) { log.push_back(std::string("report ") + (what ? what : "-")); };
    }
};

}  // namespace

TEST(RunDriver, StepsCancelTestsAndErrors)
{
    // Only "b" asks for no cancel test. A flag set in "b" therefore goes unseen until the test
    // after "c", which is why "c" is still logged and "d" is not.
    const std::vector<std::pair<std::string, bool>> steps = {{"a", true}, {"b", false}, {"c", true}, {"d", true}};
    const struct {
        const char* name;
        std::string cancelat, throwat;
        bool plain, reportfirst;
        Runend end;
        std::vector<std::string> log;
    } cases[] = {
        {"completes", "", "", false, false, Runend::done, {"a", "b", "c", "d"}},
        {"cancel in a tested step", "a", "", false, false, Runend::cancelled, {"a", "rollback"}},
        {"cancel in an untested step: the next test stops", "b", "", false, false, Runend::cancelled,
         {"a", "b", "c", "rollback"}},
        {"cancel in the last step", "d", "", false, false, Runend::cancelled, {"a", "b", "c", "d", "rollback"}},
        {"error, report after the roll-back", "", "c", false, false, Runend::failed,
         {"a", "b", "c", "rollback", "report bad c"}},
        {"error, report first", "", "c", false, true, Runend::failed, {"a", "b", "c", "report bad c", "rollback"}},
        {"error without a text", "", "b", true, true, Runend::failed, {"a", "b", "report -", "rollback"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig(steps, c.cancelat, c.throwat, c.plain);
        rig.plan.reportfirst = c.reportfirst;
        EXPECT_EQ(runcommand(rig.d, rig.plan), c.end);
        EXPECT_EQ(rig.log, c.log);
        EXPECT_TRUE(rig.d.undoenabled) << "the undo copy is taken first";
        // The count is 1 since the Rig's line was in the drawing when the copy was made. It holds
        // for the cancelled and failed cases too, as this plan's rollback only logs and leaves the
        // copy alone.
        EXPECT_EQ(rig.d.undolinecount, 1);
    }
}

TEST(RunDriver, AStepThatDoesNotRunIsNotTestedEither)
{
    Rig rig({{"a", false}, {"b", true}, {"c", true}}, "a");
    bool merges = false;
    // "a" sets the flag untested and "b" is skipped, so "c" still runs and its test ends the run.
    // Had the skipped step been tested, the log would be "a", "rollback".
    rig.plan.steps[1].when = [&merges] { return merges; };
    EXPECT_EQ(runcommand(rig.d, rig.plan), Runend::cancelled);
    EXPECT_EQ(rig.log, (std::vector<std::string>{"a", "c", "rollback"}));
}

TEST(RunDriver, UndoRollBackShowsCountsAndSizeInEitherOrder)
{
    for (const bool countsfirst : {true, false}) {
        SCOPED_TRACE(countsfirst ? "counts first" : "size first");
        Drawing d;
        RecordingPort port;
        d.ui = &port;
        addline(d, 0, 0, 10, 0);
        saveundo(d);
        // The second line and the junction count come after the copy, so the roll-back has to take
        // both away again.
        addline(d, 0, 0, 0, 5);
        d.junctcount = 4;
        d.cancelflag = 1;
        // Saving the copy already made calls on the port; they are dropped so that the list below
        // holds those of the roll-back alone.
        port.calls.clear();
        undorun(d, countsfirst);
        EXPECT_EQ(d.linecount, 1);
        EXPECT_EQ(d.junctcount, 0);
        EXPECT_EQ(d.cancelflag, 0);
        std::vector<std::string> shown;
        // A settext call is listed by its control, any other by its kind, so that the order of the
        // texts can be compared.
        for (const auto& c : port.calls) shown.push_back(c.kind == "settext" ? c.control : c.kind);
        const std::vector<std::string> counts = {"wert1", "wert2"}, size = {"Text2", "Text3"};
        std::vector<std::string> want = {"enabled"};
        for (const auto* part : countsfirst ? std::vector{&counts, &size} : std::vector{&size, &counts})
            want.insert(want.end(), part->begin(), part->end());
        want.push_back("paint");
        EXPECT_EQ(shown, want);
        EXPECT_EQ(port.text(formmain, "wert1"), " 1");
    }
}
