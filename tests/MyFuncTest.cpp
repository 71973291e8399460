#include <gtest/gtest.h>

#include "MyFunc.h"

using namespace tarvik;

TEST(FloatToText, Placeholder) { EXPECT_EQ(FloatToText(2.5), u"2.5"); }
