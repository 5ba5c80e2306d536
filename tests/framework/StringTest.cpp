/*
 * Tests how String handles null and empty input, builds text from integers and single characters,
 * trims spaces, copies and self-assigns, compares bytes and joins strings.
 */
#include <gtest/gtest.h>

#include <climits>

#include "TarnString.h"

TEST(String, EmptyAndNullAreTheEmptyString)
{
    EXPECT_EQ(String().Length(), 0);
    EXPECT_EQ(String(static_cast<const char*>(nullptr)).Length(), 0);
    EXPECT_STREQ(String(static_cast<const char*>(nullptr)), "");
}

TEST(String, FromIntegerIsDecimalText)
{
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-42, "-42"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) EXPECT_STREQ(String(c.value), c.text) << c.value;
}

TEST(String, FromCharIsOneCharacter)
{
    EXPECT_STREQ(String('x'), "x");
    EXPECT_EQ(String('x').Length(), 1);
}

TEST(String, TrimRemovesSpacesOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"  a b  ", "a b"}, {"", ""}, {"    ", ""}, {"\tx\t", "\tx\t"}, {" \r\n ", "\r\n"}};
    for (const auto& c : cases) {
        String s(c.in);
        s.TrimLeft();
        s.TrimRight();
        EXPECT_STREQ(s, c.out) << '"' << c.in << '"';
    }
}

TEST(String, AssignmentCopiesAndSelfAssignmentKeepsTheText)
{
    String a("alpha");
    String b;
    // The assignment's result is copied into 'result', and both must hold the text.
    const String result = (b = a);
    EXPECT_STREQ(b, "alpha");
    EXPECT_STREQ(result, "alpha");
    EXPECT_NE(a.c_str(), b.c_str());  // every copy has its own buffer
    // Self-assignment must leave the text intact.
    b = b;
    EXPECT_STREQ(b, "alpha");
}

TEST(String, ComparisonIsByteWiseAndConcatenationJoins)
{
    EXPECT_TRUE(String("abc") == "abc");
    EXPECT_FALSE(String("abc") == "ABC");
    // 'B' is 0x42 and 'a' is 0x61, so by byte value the capital comes first.
    EXPECT_TRUE(String("B") < String("a"));
    EXPECT_TRUE(String("a") < String("\xe9"));  // unsigned byte order
    EXPECT_STREQ(String("Key") + String(" Frame"), "Key Frame");
    EXPECT_TRUE(String("Cast").EqualsNoCase("cAST"));
    EXPECT_FALSE(String("Cast").EqualsNoCase("Casts"));
}
