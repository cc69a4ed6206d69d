// The geometry libraries of the program.
#pragma once

#include "arcfit.h"
#include "arcfit5.h"
#include "auxmath1.h"
#include "deviation.h"
#include "geokern.h"
#include "minifit.h"
#include "spatialindex.h"
