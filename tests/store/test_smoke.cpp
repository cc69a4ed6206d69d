/*
 * Checks that a line and an arc added to a new store are counted.
 */
#include "fakeport.h"
#include "testutil.h"

#include <gtest/gtest.h>

using namespace trellane;

TEST(Store, ThreeLineDrawing)
{
    Drawing d;
    fixture::addline(d, 0, 0, 10, 0);
    fixture::addarc(d, 5, 5, 2, 0, 90);
    EXPECT_EQ(d.linecount + d.arccount, 2);
}
