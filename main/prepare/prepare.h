// Contour preparation and checks.
#pragma once

#include "cleanup.h"
#include "correction.h"
#include "junctions.h"
