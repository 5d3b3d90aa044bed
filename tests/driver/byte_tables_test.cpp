// The byte-to-float conversions: unsigned bytes as c / 255, signed bytes as (2c + 1) / 255,
// addressed by the byte's unsigned value.
#include <gtest/gtest.h>

#include "driver/byte_tables.h"

namespace {

TEST(ByteTables, SignedBytesSpanMinusOneToOne)
{
    EXPECT_EQ(byteToFloatEntry(0), static_cast<float>(1.0 / 255.0));
    EXPECT_EQ(byteToFloatEntry(255), static_cast<float>(-1.0 / 255.0));  // the byte -1
    EXPECT_EQ(byteToFloatEntry(128), -1.0f);                             // the byte -128
    EXPECT_EQ(byteToFloatEntry(127), 1.0f);
}

TEST(ByteTables, UnsignedBytesSpanZeroToOne)
{
    EXPECT_EQ(ubyteToFloatEntry(0), 0.0f);
    EXPECT_EQ(ubyteToFloatEntry(255), 1.0f);
    EXPECT_EQ(ubyteToFloatEntry(51), 0.2f);
}

}  // namespace
