// Contour preparation and checks.
#pragma once

#include "cleanup.h"
#include "corners.h"
#include "correction.h"
#include "junctions.h"
