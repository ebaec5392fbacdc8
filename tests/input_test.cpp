// Reading standard input: characters, whole numbers, discarding, and when output is flushed.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "memory_console.h"

namespace {

TEST(ReadCharacter, TakesEveryCharacterAndKeepsTheTargetAtTheEnd) {
    MemoryConsole console(" \nx");
    char c = '?';
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(c, ' ');
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(c, '\n');
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(c, 'x');
    EXPECT_FALSE(readCharacter(c));
    EXPECT_EQ(c, 'x');
    EXPECT_FALSE(readCharacter(c)) << "an ended input stays ended";
}

TEST(ReadWholeNumber, ReadsAsScanfDoes) {
    struct Case {
        const char* typed;
        bool read;
        int value;         // the target afterwards; it starts at 77
        const char* left;  // what stays pending
    };
    const Case cases[] = {
        {"-4 5\n", true, -4, " 5\n"},
        {"\n\n  \t-4\n", true, -4, "\n"},
        {"+7x", true, 7, "x"},
        {"0012", true, 12, ""},
        {"abc\n", false, 77, "abc\n"},
        {"-x\n", false, 77, "x\n"},
        {"- 3", false, 77, " 3"},
        {"-", false, 77, ""},
        {"", false, 77, ""},
        {"\n\n", false, 77, ""},
        {"2147483647\n", true, INT_MAX, "\n"},
        {"2147483648\n", true, INT_MAX, "\n"},
        {"-2147483648\n", true, INT_MIN, "\n"},
        {"-2147483649\n", true, INT_MIN, "\n"},
        {"99999999999999999999999999\n", true, INT_MAX, "\n"},
        {"-99999999999999999999999999\n", true, INT_MIN, "\n"},
    };
    for (const Case& x : cases) {
        MemoryConsole console(x.typed);
        int value = 77;
        EXPECT_EQ(readWholeNumber(value), x.read) << x.typed;
        EXPECT_EQ(value, x.value) << x.typed;
        EXPECT_EQ(rest(), x.left) << x.typed;
    }
}

TEST(DiscardPendingInput, DropsTheRestOfTheCurrentLineOnly) {
    MemoryConsole console("ja\nnext\n");
    discardPendingInput();  // nothing fetched yet, so nothing pending: nothing happens
    char c;
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(c, 'j');
    discardPendingInput();
    EXPECT_EQ(rest(), "next\n");
}

TEST(DiscardPendingInput, DoesNothingAfterALineEnd) {
    MemoryConsole console("\nnext\n");
    char c;
    ASSERT_TRUE(readCharacter(c));
    discardPendingInput();
    EXPECT_EQ(rest(), "next\n");
}

TEST(DiscardPendingInput, DropsALineOfMegabytesWhole) {
    MemoryConsole console("j" + std::string(3'000'000, 'a') + "\nnext\n");
    char c;
    ASSERT_TRUE(readCharacter(c));
    discardPendingInput();
    EXPECT_EQ(rest(), "next\n");
}

TEST(Flushing, HappensBeforeAReadWaitsAndNotBeforeOneServedFromTheLine) {
    MemoryConsole console("ab");
    writeText("question\n");
    char c;
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(console.shown(), "question\n") << "the question must be visible before the read waits";
    writeText("more\n");
    ASSERT_TRUE(readCharacter(c));
    EXPECT_EQ(console.shown(), "question\n") << "b was pending: no need to flush";
    EXPECT_FALSE(readCharacter(c));
    writeText("after the end\n");
    EXPECT_FALSE(readCharacter(c));
    EXPECT_EQ(console.shown(), "question\nmore\n") << "once input has ended, reads no longer flush";
    EXPECT_EQ(console.written(), "question\nmore\nafter the end\n");
}

}  // namespace
