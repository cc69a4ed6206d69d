// The run driver of the correction, the conversion and the smoothing.
#include "store.h"

#include <exception>

namespace trellane {

bool runsteps(Drawing& d, const std::vector<Runstep>& steps)
{
    for (const Runstep& s : steps) {
        if (s.when && !s.when()) continue;
        if (s.work) s.work();
        if (s.test && d.cancelflag == 1) return false;
    }
    return true;
}

Runend runcommand(Drawing& d, const Runplan& plan)
{
    // The copy is taken before the first step, so the roll-back has the drawing of before the run.
    // It stands outside the try: an error here goes to the caller, neither reported nor rolled
    // back.
    saveundo(d);
    auto fail = [&](const char* what) {
        if (plan.reportfirst && plan.report) plan.report(what);
        if (plan.rollback) plan.rollback();
        if (!plan.reportfirst && plan.report) plan.report(what);
        return Runend::failed;
    };
    try {
        if (runsteps(d, plan.steps)) return Runend::done;
    } catch (const std::exception& e) {
        // fail runs inside the handler, while e and the text it points to still exist.
        return fail(e.what());
    } catch (...) {
        return fail(nullptr);
    }
    if (plan.rollback) plan.rollback();
    return Runend::cancelled;
}

void undorun(Drawing& d, bool countsfirst)
{
    restoreundo(d);
    auto counts = [&d] {
        d.ui->settext(formmain, "wert1", numtext(d.linecount));
        d.ui->settext(formmain, "wert2", numtext(d.arccount));
    };
    double w = 0, h = 0;
    if (countsfirst) counts();
    getmima(d, w, h);
    if (!countsfirst) counts();
    // restoreundo leaves early when the copy is empty, before it reaches its own resets, so both
    // values are cleared here as well.
    d.junctcount = 0;
    d.cancelflag = 0;
    Picture9_Click(d);
}

}  // namespace trellane
