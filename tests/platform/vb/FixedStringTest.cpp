/*
 * Checks that a FixedString pads short text with blanks and cuts long text to its width.
 */
#include "platform/vb/FixedString.h"

#include <gtest/gtest.h>

TEST(FixedString, AlwaysHoldsItsWidth)
{
    vb::FixedString<5> ora;
    EXPECT_EQ(ora.text(), "     ");
    ora = "0";
    EXPECT_EQ(ora.text(), "0    ");
    EXPECT_EQ(ora.trimmed(), "0");
    ora = QStringLiteral("12:30:45");
    EXPECT_EQ(ora.text(), "12:30");
    ora = "";
    EXPECT_EQ(ora, "     ");
    // Read through a plain QString reference, the value must still have its padding.
    const QString &asText = ora;
    EXPECT_EQ(asText.size(), 5);
}
