// Memory managers of a target process: the interface, the own process's heap blocks, and the chunk records of a foreign process (first fit with split, merge on free, texts read page by page).
//
// A control of another program answers a question only through a structure in its own process. A
// manager hands out blocks in the target process, writes requests into them and reads answers back.
// Addresses in the target are `uintptr_t`: a manager of this build's width reaches a process of
// the same width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

// A request that no chunk can serve, even after a new chunk was added for it.
class EProcessMemMgr : public std::runtime_error {
public:
    EProcessMemMgr() : std::runtime_error("ProcessMemMgr.AllocMem: not enough memory") {}
};

// Blocks of memory in one target process. A failing read, write or allocation in the target
// throws; the blocks go back when the manager is destroyed.
class TProcessMemMgr {
public:
    virtual ~TProcessMemMgr() = default;
    TProcessMemMgr(const TProcessMemMgr&) = delete;
    TProcessMemMgr& operator=(const TProcessMemMgr&) = delete;

    // A block of `size` bytes in the target; its address.
    virtual uintptr_t AllocMem(size_t size) = 0;
    // Gives the block at `address` back; an address handed out by no AllocMem is ignored.
    virtual void FreeMem(uintptr_t address) = 0;
    virtual void Read(uintptr_t source, void* destination, size_t count) = 0;
    // The NUL-terminated text at `address`.
    virtual std::string ReadStr(uintptr_t address) = 0;
    virtual void Write(const void* source, uintptr_t destination, size_t count) = 0;
    // The text and its NUL.
    virtual void WriteStr(const std::string& text, uintptr_t address) = 0;
    // A message given up on may still be answered into the blocks: they stay where they are when
    // the manager goes (the target would write into freed memory otherwise).
    virtual void LeaveBlocksToTarget() = 0;

protected:
    TProcessMemMgr() = default;
};

// The manager of this very process: heap blocks, copied to and from directly.
class TOwnProcessMemMgr final : public TProcessMemMgr {
public:
    TOwnProcessMemMgr() = default;

    uintptr_t AllocMem(size_t size) override;
    void FreeMem(uintptr_t address) override;
    void Read(uintptr_t source, void* destination, size_t count) override;
    std::string ReadStr(uintptr_t address) override;
    void Write(const void* source, uintptr_t destination, size_t count) override;
    void WriteStr(const std::string& text, uintptr_t address) override;
    void LeaveBlocksToTarget() override;

private:
    std::mutex lock_;
    std::vector<std::unique_ptr<std::byte[]>> blocks_;
};

// A request up to this size gets a chunk of this size.
inline constexpr size_t kSmallChunkSize = 0x4000;
// Larger chunks are whole multiples of this; texts are also read in steps of it.
inline constexpr size_t kTargetPageSize = 0x1000;

// The size of the chunk added for a request of `size` bytes; 0 for a request too large to round up.
size_t ChunkSizeFor(size_t size);

// One piece of a chunk: handed out (used) or free. The records of one chunk stand together in
// address order; a new chunk's record is appended at the end.
struct TChunkRecord {
    uintptr_t Address = 0;
    size_t Size = 0;
    uint32_t Chunk = 0;  // the position of the chunk among the manager's chunks
    bool Used = false;

    bool operator==(const TChunkRecord&) const = default;
};

// A manager of another process: chunks obtained there, cut into blocks first fit. Only the chunks
// themselves and the reads and writes are the target's; the bookkeeping is here.
class TForeignProcessMemMgr : public TProcessMemMgr {
public:
    // The first free record large enough, cut to the request; when none is, a chunk is added for
    // the request and the records are searched once more. Throws EProcessMemMgr when that fails too.
    uintptr_t AllocMem(size_t size) override;
    // Frees the record of that address and merges the free records that directly follow it in the
    // same chunk into it (not those before it).
    void FreeMem(uintptr_t address) override;
    // Address 0 gives an empty text. Otherwise reads up to the end of the address's page, then
    // page after page, until a NUL turns up.
    std::string ReadStr(uintptr_t address) override;
    void WriteStr(const std::string& text, uintptr_t address) override;

    // Obtains a chunk in the target for a request of `size` bytes and appends its free record; a
    // request too large for any chunk adds none.
    void AddChunk(size_t size);

    // A copy of the records, in their order.
    std::vector<TChunkRecord> Records() const;

protected:
    TForeignProcessMemMgr() = default;
    // A committed, readable and writable chunk of `size` bytes in the target; throws on failure.
    // The derived kind returns its chunks when it is destroyed.
    virtual uintptr_t ObtainChunk(size_t size) = 0;

private:
    void AddChunkLocked(size_t size);
    // The address of the block cut for the request; 0 when no free record is large enough.
    uintptr_t TakeFirstFit(size_t size);

    mutable std::mutex lock_;
    std::vector<TChunkRecord> records_;
    uint32_t chunkCount_ = 0;
};
