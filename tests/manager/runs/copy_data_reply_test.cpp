// Tests of copy-data requests read within their size, and of the replies kept alive for their senders.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/runs/copy_data_reply.h"

namespace {

// A buffer of exactly the message's size on the heap, so that reading one byte past it is caught.
std::unique_ptr<char[]> ExactBuffer(const std::string& bytes)
{
    auto buffer = std::make_unique<char[]>(bytes.size());
    std::memcpy(buffer.get(), bytes.data(), bytes.size());
    return buffer;
}

TEST(CopyDataRequest, ReadsUpToTheFirstNulWithinTheSize)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"no NUL: read to the size", "MyMacro /Count=3", "MyMacro /Count=3"},
        {"NUL at the end", std::string("MyMacro\0", 8), "MyMacro"},
        {"NUL inside cuts there", std::string("My\0Macro", 8), "My"},
        {"NUL first", std::string("\0MyMacro", 8), ""},
        {"one byte", "M", "M"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto buffer = ExactBuffer(c.bytes);
        EXPECT_EQ(RequestTextFromCopyData(buffer.get(), c.bytes.size()), c.expected);
    }
}

TEST(CopyDataRequest, NoDataOrNoSizeGivesNoText)
{
    const char text[] = "MyMacro";
    EXPECT_EQ(RequestTextFromCopyData(nullptr, 0), "");
    EXPECT_EQ(RequestTextFromCopyData(nullptr, 8), "");
    EXPECT_EQ(RequestTextFromCopyData(text, 0), "");
}

// Results long enough to live on the heap, so that a reply freed too early is caught.
std::string LongResult(int n) { return "result number " + std::to_string(n) + " of a run that wrote a long answer"; }

TEST(ReplyKeeper, TheReplyIsTheResultWithTwoBlanksAndANul)
{
    TReplyKeeper keeper;
    const char* reply = keeper.Keep("done");
    EXPECT_EQ(std::memcmp(reply, "done  \0", 7), 0);
    EXPECT_STREQ(keeper.Keep(""), "  ");
}

TEST(ReplyKeeper, ARepliesTextLivesUntilKeptNewerOnesCame)
{
    for (const size_t kept : {size_t{1}, size_t{3}, size_t{8}}) {
        SCOPED_TRACE("kept " + std::to_string(kept));
        TReplyKeeper keeper(kept);
        std::vector<const char*> replies;
        for (int n = 0; n < static_cast<int>(kept); ++n) replies.push_back(keeper.Keep(LongResult(n)));
        // Each of the last `kept` replies is still there as it was given.
        for (int n = 0; n < static_cast<int>(kept); ++n) EXPECT_EQ(std::string(replies[n]), LongResult(n) + "  ");
        // One more: every reply but the oldest is still there.
        const char* newest = keeper.Keep("newest");
        EXPECT_STREQ(newest, "newest  ");
        for (int n = 1; n < static_cast<int>(kept); ++n) EXPECT_EQ(std::string(replies[n]), LongResult(n) + "  ");
    }
}

TEST(ReplyKeeper, KeepingNoneStillKeepsTheNewest)
{
    TReplyKeeper keeper(0);
    EXPECT_STREQ(keeper.Keep(LongResult(1)), (LongResult(1) + "  ").c_str());
    EXPECT_STREQ(keeper.Keep("next"), "next  ");
}

} // namespace
