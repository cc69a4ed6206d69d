// The smoothing run behind the smoothing dialog's Start button: the checks of
// T and TL, the fixed order of steps with their tolerances and corner window,
// the cancel test after every step and the roll-back through the undo copy.
#include "smooth1.h"
#include "smooth2.h"
#include "runsteps.h"

#include "chain.h"
#include "prepare/cleanup.h"
#include "prepare/junctions.h"

#include <algorithm>
#include <optional>
#include <string>

namespace trellane {

bool smoothingtols(Drawing& d, double t, bool tlticked, double tl)
{
    d.checkquiet = 0;
    setlimits(d);
    d.smootht = t;
    // Written as "within" so that a value that is no number is refused too.
    if (!(d.smootht >= 0.01 && d.smootht <= 2)) {
        d.ui->message("T außerhalb Wertbereich (0.01 bis 2)", "Abbruch", Icon::critical);
        return false;
    }
    d.smootht2 = d.smootht;
    d.setting5 = 0;
    d.tloption = 0;
    d.smoothtl = tl;
    if (tlticked) {
        d.tloption = 1;
        if (!(d.smoothtl >= 0.1 && d.smoothtl <= 2)) {
            d.ui->message("T außerhalb Wertbereich (0.1 bis 2)", "Abbruch", Icon::critical);
            return false;
        }
    }
    return true;
}

SmoothingSteps smoothingsteps()
{
    return {correctionsteps(), smoothlinearc, filletlinearc, refitarcs, filletarcarc, filletlineline};
}

SmoothResult runsmoothing(Drawing& d, bool withtl)
{
    return runsmoothing(d, withtl, smoothingsteps());
}

SmoothResult runsmoothing(Drawing& d, bool withtl, const SmoothingSteps& steps)
{
    auto fillets = [&d] {
        d.maxkink = 179.9;
        d.minkink = 0.11;
    };
    d.progressform = formsmooth;
    d.junctcount = 0;
    // Every change of the steps stays within its tolerance, both ways, of the
    // elements of the drawing that it descends from, also where later changes
    // build on earlier ones. The descent starts after the junction analysis
    // and search, which only split elements, so that it starts from the
    // elements the steps find.
    const double reach = std::max({d.smootht, d.smootht2, withtl ? d.smoothtl : 0.0});
    std::optional<RunInput> input;
    Runplan plan;
    // The steps in their fixed order; each sets what it needs before it runs.
    plan.steps = {
        {[&d, &steps] {
             int16_t limitflag = 0;
             steps.prepare.schnittanalyse(d, limitflag);
         }},
        {[&d, &input, &steps, reach] {
             steps.prepare.findjunctions(d);
             input.emplace(d, reach);
         }},
        {[&d, &input, &steps] {
             d.smoothtol = d.smootht2;
             steps.smoothlinearc(d, &*input);
         }},
        {[&d, &input, &steps, fillets] {
             fillets();
             steps.filletlinearc(d, &*input);
         }},
        {[&d, &input, &steps] {
             d.smoothtol = d.smootht;
             steps.refitarcs(d, &*input);
         }},
        {[&d, &input, &steps, fillets] {
             fillets();
             steps.filletarcarc(d, &*input);
         }},
        {[&d, &input, &steps, fillets] {
             d.smoothtol = d.smoothtl;
             fillets();
             steps.filletlineline(d, &*input);
         },
         true, [withtl] { return withtl; }},
        {[&d, &steps] { steps.prepare.joinarcs(d); }},
        {[&d, &steps] { steps.prepare.joincollinear(d); }},
        {[&d] { delsmall(d); }},
        {[&d, &steps] { steps.prepare.closegaps(d, 0.1); }},
        {[&d] { delsmall(d); }},
        {[&d, &steps] { steps.prepare.closegaps(d, 0.1); }},
        {[&d] { chaincontours(d); }, false},
    };
    plan.rollback = [&d] { undorun(d, true); };
    plan.report = [&d](const char* what) {
        d.ui->message(what ? std::string("Fehler beim Glätten: ") + what + " - die Zeichnung wurde zurückgesetzt !"
                           : std::string("Fehler beim Glätten - die Zeichnung wurde zurückgesetzt !"),
                      "Abbruch", Icon::critical);
    };
    switch (runcommand(d, plan)) {
    case Runend::cancelled: return SmoothResult::cancelled;
    case Runend::failed: return SmoothResult::failed;
    case Runend::done: break;
    }
    double w = 0, h = 0;
    getmima(d, w, h);
    d.junctcount = 0;
    d.cancelflag = 0;
    return SmoothResult::done;
}

}  // namespace trellane
