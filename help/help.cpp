// The help viewer, English edition.
#include "helpview.h"

int main(int argc, char** argv)
{
    return trellane::help::runviewer(trellane::help::Lang::english, argc, argv);
}
