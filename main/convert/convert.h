// Arc conversion and smoothing.
#pragma once

#include "chain.h"
#include "smooth1.h"
#include "smooth2.h"
#include "spans.h"
