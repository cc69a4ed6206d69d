// The help viewer, German edition.
#include "helpview.h"

int main(int argc, char** argv)
{
    return trellane::help::runviewer(trellane::help::Lang::german, argc, argv);
}
