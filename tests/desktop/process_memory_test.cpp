// The chunk records of the foreign manager against a fake target memory, and the own process's blocks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/process_memory.h"

namespace {

// A target whose chunks lie far apart at made-up addresses, one page behind another's end at the
// least, and whose reads fail outside them. It can be told to refuse further chunks, and it counts
// the reads, so that a read past a text's end shows.
class TFakeTarget final : public TForeignProcessMemMgr {
public:
    void Read(uintptr_t source, void* destination, size_t count) override
    {
        ++reads_;
        std::memcpy(destination, At(source, count), count);
    }
    void Write(const void* source, uintptr_t destination, size_t count) override
    {
        std::memcpy(At(destination, count), source, count);
    }

    // The fake's chunks live as long as it does anyway.
    void LeaveBlocksToTarget() override {}

    void RefuseChunksAfter(size_t count) { chunkLimit_ = count; }
    size_t Reads() const { return reads_; }
    std::vector<size_t> ChunkSizes() const
    {
        std::vector<size_t> sizes;
        for (const auto& [address, bytes] : chunks_) sizes.push_back(bytes.size());
        return sizes;
    }

protected:
    uintptr_t ObtainChunk(size_t size) override
    {
        if (chunks_.size() >= chunkLimit_) throw std::runtime_error("no chunk");
        const uintptr_t address = nextAddress_;
        nextAddress_ += (size / kTargetPageSize + 16) * kTargetPageSize;
        chunks_[address].assign(size, std::byte{0x5A});
        return address;
    }

private:
    std::byte* At(uintptr_t address, size_t count)
    {
        auto chunk = chunks_.upper_bound(address);
        if (chunk == chunks_.begin()) throw std::runtime_error("unmapped");
        --chunk;
        const uintptr_t offset = address - chunk->first;
        if (offset + count > chunk->second.size()) throw std::runtime_error("unmapped");
        return chunk->second.data() + offset;
    }

    std::map<uintptr_t, std::vector<std::byte>> chunks_;
    uintptr_t nextAddress_ = 0x10000;
    size_t chunkLimit_ = 1000;
    size_t reads_ = 0;
};

constexpr uintptr_t kFirstChunk = 0x10000;

TEST(ForeignProcessMemory, SmallBlocksShareOneChunkAndAFreedBlockStaysWhereItWas)
{
    TFakeTarget target;
    const uintptr_t item = target.AllocMem(40);
    const uintptr_t text = target.AllocMem(1024);
    EXPECT_EQ(item, kFirstChunk);
    EXPECT_EQ(text, kFirstChunk + 40);
    EXPECT_EQ(target.ChunkSizes(), std::vector<size_t>{kSmallChunkSize});

    target.FreeMem(item);
    const std::vector<TChunkRecord> expected{
        {kFirstChunk, 40, 0, false},
        {kFirstChunk + 40, 1024, 0, true},
        {kFirstChunk + 1064, kSmallChunkSize - 1064, 0, false},
    };
    EXPECT_EQ(target.Records(), expected);
    // The freed record serves the next request that fits it, first fit.
    EXPECT_EQ(target.AllocMem(16), kFirstChunk);
}

TEST(ForeignProcessMemory, AChunkIsTheSmallSizeOrTheRequestInWholePages)
{
    struct TCase {
        size_t Request;
        size_t Chunk;
    };
    const TCase cases[] = {
        {0, kSmallChunkSize}, {1, kSmallChunkSize}, {kSmallChunkSize, kSmallChunkSize},
        {kSmallChunkSize + 1, kSmallChunkSize + kTargetPageSize}, {20480, 20480}, {20481, 24576},
        {SIZE_MAX, 0},
    };
    for (const TCase& c : cases) EXPECT_EQ(ChunkSizeFor(c.Request), c.Chunk) << c.Request;
}

TEST(ForeignProcessMemory, ARequestNoRecordFitsAddsAChunkAndIsServedFromIt)
{
    TFakeTarget target;
    target.AllocMem(16000);
    // 400 bytes are left in the first chunk: a request of 1000 needs a second one.
    const uintptr_t second = target.AllocMem(1000);
    const uintptr_t large = target.AllocMem(20000);
    EXPECT_EQ(target.ChunkSizes(), (std::vector<size_t>{kSmallChunkSize, kSmallChunkSize, 20480}));
    const std::vector<TChunkRecord> records = target.Records();
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[2].Address, second);
    EXPECT_EQ(records[2].Chunk, 1u);
    EXPECT_EQ(records[4], (TChunkRecord{large, 20000, 2, true}));
    EXPECT_EQ(records[5], (TChunkRecord{large + 20000, 480, 2, false}));
    // A later small request still takes the first free record large enough, in the first chunk.
    EXPECT_EQ(target.AllocMem(300), kFirstChunk + 16000);
}

TEST(ForeignProcessMemory, FreeMergesTheFollowingFreeRecordsOfItsChunkOnly)
{
    TFakeTarget target;
    const uintptr_t a = target.AllocMem(100);
    const uintptr_t b = target.AllocMem(200);
    const uintptr_t c = target.AllocMem(300);
    const uintptr_t d = target.AllocMem(kSmallChunkSize - 600);  // the rest of the first chunk
    const uintptr_t e = target.AllocMem(50);                     // in the second chunk
    // e takes the free rest of its chunk in; d, the last of the first chunk, stays apart from the
    // free record that follows it in the second; a is followed by a used record.
    target.FreeMem(e);
    target.FreeMem(d);
    target.FreeMem(a);
    std::vector<TChunkRecord> expected{
        {a, 100, 0, false},
        {b, 200, 0, true},
        {c, 300, 0, true},
        {d, kSmallChunkSize - 600, 0, false},
        {e, kSmallChunkSize, 1, false},
    };
    EXPECT_EQ(target.Records(), expected);

    // c takes d in and stops at the chunk's end; b then takes c in, but a before it is left apart.
    target.FreeMem(c);
    target.FreeMem(b);
    expected = {
        {a, 100, 0, false},
        {b, kSmallChunkSize - 100, 0, false},
        {e, kSmallChunkSize, 1, false},
    };
    EXPECT_EQ(target.Records(), expected);

    // An address that starts no record changes nothing.
    target.FreeMem(e + 1);
    EXPECT_EQ(target.Records(), expected);
}

TEST(ForeignProcessMemory, ARequestNoChunkCanServeRaisesNotEnoughMemory)
{
    TFakeTarget target;
    try {
        target.AllocMem(SIZE_MAX - 1);
        ADD_FAILURE() << "a request beyond any chunk was served";
    } catch (const EProcessMemMgr& error) {
        EXPECT_STREQ(error.what(), "ProcessMemMgr.AllocMem: not enough memory");
    }
    EXPECT_TRUE(target.ChunkSizes().empty());

    // The target's own refusal of a chunk leaves as it came, and the records stay as they were.
    target.AllocMem(kSmallChunkSize);
    target.RefuseChunksAfter(1);
    EXPECT_THROW(target.AllocMem(10), std::runtime_error);
    EXPECT_EQ(target.Records(), (std::vector<TChunkRecord>{{kFirstChunk, kSmallChunkSize, 0, true}}));
}

TEST(ForeignProcessMemory, TextsAreReadPageByPageUntilTheirEnd)
{
    struct TCase {
        const char* Name;
        size_t Offset;  // from the start of the chunk, which starts a page
        size_t Length;
        size_t Reads;   // reads of the target memory the text takes
    };
    const TCase cases[] = {
        {"short text at a page start", 0, 5, 1},
        {"empty text", 100, 0, 1},
        {"text ending on the last byte before a page end", 4000, 95, 1},
        {"NUL first on the next page", 4000, 96, 2},
        {"text without a NUL in its first page", 4090, 5000, 3},
        // Nothing is read past the page of the NUL, though the target's memory ends there.
        {"NUL on the last byte of the target's memory", kSmallChunkSize - 384, 383, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeTarget target;
        const uintptr_t block = target.AllocMem(kSmallChunkSize);
        const std::string text(c.Length, 'x');
        target.WriteStr(text, block + c.Offset);
        const size_t readsBefore = target.Reads();
        EXPECT_EQ(target.ReadStr(block + c.Offset), text);
        EXPECT_EQ(target.Reads() - readsBefore, c.Reads);
    }
}

TEST(ForeignProcessMemory, TextReadsStopAtAddressZeroAndFailAtTheEndOfTheTargetsMemory)
{
    TFakeTarget target;
    EXPECT_EQ(target.ReadStr(0), "");
    EXPECT_EQ(target.Reads(), 0u);
    // A chunk filled without any NUL: the read goes on past its end, where the target refuses.
    const uintptr_t block = target.AllocMem(kSmallChunkSize);
    EXPECT_THROW(target.ReadStr(block), std::runtime_error);
}

TEST(OwnProcessMemory, BlocksHoldWhatIsWrittenUntilFreed)
{
    TOwnProcessMemMgr own;
    const uintptr_t number = own.AllocMem(sizeof(int));
    const uintptr_t text = own.AllocMem(32);
    const int written = 0x12345678;
    own.Write(&written, number, sizeof(written));
    own.WriteStr("own text", text);
    int read = 0;
    own.Read(number, &read, sizeof(read));
    EXPECT_EQ(read, written);
    EXPECT_EQ(own.ReadStr(text), "own text");
    EXPECT_EQ(own.ReadStr(0), "");
    own.FreeMem(number);
    own.FreeMem(number);  // freed already: ignored
    EXPECT_EQ(own.ReadStr(text), "own text");
}

} // namespace
