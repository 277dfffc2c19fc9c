// Tests of TSecretText: the text it holds, and that no buffer it used goes back to the heap with text in it.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/library/secret_text.h"

namespace {

// Records, for every buffer given back, whether all its bytes were zero.
struct TReturnLog {
    std::vector<bool> Wiped;
};

// Holds a pointer to the log instead of the log itself, so copies of the allocator write into the
// same one. The log must outlive every text that uses it.
struct TRecordingAllocator {
    using value_type = char;
    TReturnLog* Log = nullptr;

    char* allocate(size_t count) { return std::allocator<char>().allocate(count); }
    void deallocate(char* data, size_t count)
    {
        // The check comes before the release, because the bytes may not be read afterwards. It
        // covers the whole buffer, not just the part that held text.
        Log->Wiped.push_back(std::all_of(data, data + count, [](char c) { return c == 0; }));
        std::allocator<char>().deallocate(data, count);
    }
    bool operator==(const TRecordingAllocator& other) const { return Log == other.Log; }
};

using TRecordedSecret = TBasicSecretText<TRecordingAllocator>;

TEST(SecretText, HoldsWhatFillWroteUpToTheCapacity)
{
    TSecretText secret;
    EXPECT_TRUE(secret.Empty());
    EXPECT_STREQ(secret.Data(), "");
    // Seven characters are written and no terminator, so the check of Data() also shows that a
    // zero follows the text.
    secret.Fill(16, [](char* buffer, size_t) {
        std::string("hunter2").copy(buffer, 7);
        return size_t{7};
    });
    EXPECT_EQ(secret.View(), "hunter2");
    EXPECT_STREQ(secret.Data(), "hunter2");
    // Claims 3 + 5 = 8 characters in a buffer of 3; the text is cut to the capacity.
    secret.Fill(3, [](char* buffer, size_t capacity) {
        std::fill(buffer, buffer + capacity, 'x');
        return capacity + 5;
    });
    EXPECT_EQ(secret.View(), "xxx");
    TSecretText moved(std::move(secret));
    EXPECT_EQ(moved.View(), "xxx");
}

TEST(SecretText, EveryBufferGoesBackWiped)
{
    TReturnLog log;
    {
        // The inner scope ends both texts before the log is read, so their last buffers are
        // counted too.
        TRecordedSecret secret(TRecordingAllocator{&log});
        secret.Assign("short");
        secret.Assign("a much longer password that needs a bigger buffer");
        TRecordedSecret other(TRecordingAllocator{&log});
        other.Assign("another one");
        other = std::move(secret);
        EXPECT_EQ(other.View(), "a much longer password that needs a bigger buffer");
        other.Clear();
        other.Assign("kept until the end");
    }
    ASSERT_GE(log.Wiped.size(), 3u);
    EXPECT_EQ(std::count(log.Wiped.begin(), log.Wiped.end(), false), 0);
}

} // namespace
