// The own process's heap blocks and the foreign manager's chunk records: first fit with split, merge of the following free records, texts read page by page.
#include "desktop/process_memory.h"

#include <algorithm>
#include <cstring>

namespace {

// Hands out memory by address, in the own process and in another one. In the own process a block
// is a heap array held in blocks_. For the other process, larger chunks are cut into records:
// AllocMem takes the first free record that fits and adds a chunk when none does, and FreeMem
// joins free space again. A lock guards these lists, but not the bytes that the own process's Read
// and Write copy.
std::byte* AsPointer(uintptr_t address) { return reinterpret_cast<std::byte*>(address); }

} // namespace

// ---- The own process ----

uintptr_t TOwnProcessMemMgr::AllocMem(size_t size)
{
    // At least one byte, so that every block has an address of its own.
    auto block = std::make_unique<std::byte[]>(std::max<size_t>(size, 1));
    // Read before the move below, which leaves `block` empty.
    const auto address = reinterpret_cast<uintptr_t>(block.get());
    const std::lock_guard lock(lock_);
    blocks_.push_back(std::move(block));
    return address;
}

void TOwnProcessMemMgr::FreeMem(uintptr_t address)
{
    const std::lock_guard lock(lock_);
    // Only the start address of a block matches; any other address, 0 included, is ignored.
    const auto found = std::find_if(blocks_.begin(), blocks_.end(), [address](const auto& block) {
        return reinterpret_cast<uintptr_t>(block.get()) == address;
    });
    if (found != blocks_.end()) blocks_.erase(found);
}

void TOwnProcessMemMgr::LeaveBlocksToTarget()
{
    const std::lock_guard lock(lock_);
    // Ownership is given up without freeing, so the addresses stay valid after this object is
    // gone, and a later FreeMem no longer finds them.
    for (std::unique_ptr<std::byte[]>& block : blocks_) (void)block.release();
    blocks_.clear();
}

void TOwnProcessMemMgr::Read(uintptr_t source, void* destination, size_t count)
{
    if (count > 0) std::memcpy(destination, AsPointer(source), count);
}

std::string TOwnProcessMemMgr::ReadStr(uintptr_t address)
{
    if (address == 0) return {};
    return std::string(reinterpret_cast<const char*>(address));
}

void TOwnProcessMemMgr::Write(const void* source, uintptr_t destination, size_t count)
{
    if (count > 0) std::memcpy(AsPointer(destination), source, count);
}

void TOwnProcessMemMgr::WriteStr(const std::string& text, uintptr_t address)
{
    // One byte more for the terminator that ReadStr stops at, so the target needs size() + 1
    // bytes.
    Write(text.c_str(), address, text.size() + 1);
}

// ---- Another process ----

size_t ChunkSizeFor(size_t size)
{
    if (size <= kSmallChunkSize) return kSmallChunkSize;
    // Rounding up would overflow; 0 tells AddChunkLocked to add nothing, and AllocMem then throws.
    if (size > SIZE_MAX - (kTargetPageSize - 1)) return 0;
    return (size + kTargetPageSize - 1) / kTargetPageSize * kTargetPageSize;
}

uintptr_t TForeignProcessMemMgr::AllocMem(size_t size)
{
    const std::lock_guard lock(lock_);
    if (const uintptr_t address = TakeFirstFit(size)) return address;
    AddChunkLocked(size);
    if (const uintptr_t address = TakeFirstFit(size)) return address;
    throw EProcessMemMgr();
}

uintptr_t TForeignProcessMemMgr::TakeFirstFit(size_t size)
{
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [size](const TChunkRecord& record) { return !record.Used && record.Size >= size; });
    if (found == records_.end()) return 0;
    // Taking 30 bytes from a free record of 100 at 1000 leaves a used one of 30 at 1000 and a free
    // one of 70 at 1030.
    const TChunkRecord rest{found->Address + size, found->Size - size, found->Chunk, false};
    found->Used = true;
    found->Size = size;
    // Copied out first, because the insert may move the records and invalidate `found`.
    const uintptr_t address = found->Address;
    if (rest.Size > 0) records_.insert(found + 1, rest);
    return address;
}

void TForeignProcessMemMgr::FreeMem(uintptr_t address)
{
    const std::lock_guard lock(lock_);
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [address](const TChunkRecord& record) { return record.Address == address; });
    if (found == records_.end()) return;
    found->Used = false;
    auto next = found + 1;
    // Records of one chunk lie side by side in address order, so adding sizes is enough. The chunk
    // test stops the merge at a border, since separate chunks need not adjoin.
    while (next != records_.end() && !next->Used && next->Chunk == found->Chunk) {
        found->Size += next->Size;
        ++next;
    }
    records_.erase(found + 1, next);
}

std::string TForeignProcessMemMgr::ReadStr(uintptr_t address)
{
    if (address == 0) return {};
    std::string text;
    // The first read stops at the end of the page that holds `address`, later ones take whole
    // pages. No read thus enters a page beyond the terminator, which might not be readable.
    size_t step = kTargetPageSize - address % kTargetPageSize;
    for (;;) {
        const size_t start = text.size();
        text.resize(start + step);
        Read(address + start, text.data() + start, step);
        const size_t end = text.find('\0', start);
        if (end != std::string::npos) {
            text.resize(end);
            return text;
        }
        step = kTargetPageSize;
    }
}

void TForeignProcessMemMgr::WriteStr(const std::string& text, uintptr_t address)
{
    Write(text.c_str(), address, text.size() + 1);
}

void TForeignProcessMemMgr::AddChunk(size_t size)
{
    const std::lock_guard lock(lock_);
    AddChunkLocked(size);
}

// The caller must hold lock_. The new chunk starts as one free record at the end of the list, with
// a number of its own.
void TForeignProcessMemMgr::AddChunkLocked(size_t size)
{
    const size_t chunkSize = ChunkSizeFor(size);
    if (chunkSize == 0) return;
    const uintptr_t address = ObtainChunk(chunkSize);
    records_.push_back({address, chunkSize, chunkCount_++, false});
}

std::vector<TChunkRecord> TForeignProcessMemMgr::Records() const
{
    const std::lock_guard lock(lock_);
    return records_;
}
