// The memory managers on the system: the test peer's process reached through its memory, this process's own blocks, and the errors of the system.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop/process_memory_win32.h"
#include "ui/handles.h"
#include "tests/kit/test_peer.h"

namespace {

// Runs the managers against real memory: that of a peer process started once for the suite, and
// that of the test process itself. Each test makes its own manager, whose chunks are released when
// it is destroyed unless they were left to the target, so the tests can share one peer. Calls on
// the peer's memory take addresses valid only over there, which this process must not dereference.
class ProcessMemoryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--window", Title()}); }
    static void TearDownTestSuite() { peer.reset(); }
    // The process id keeps the title distinct when several test programs run at once, so that
    // TopWindow finds this suite's peer.
    static std::string Title() { return "Kvx Process Memory " + std::to_string(::GetCurrentProcessId()); }

    static std::unique_ptr<TProcessMemMgr> PeerMemory() { return CreateProcessMemMgr(peer->ProcessId()); }

    static inline std::unique_ptr<TTestPeer> peer;
};

TEST_F(ProcessMemoryTest, AnotherProcessGetsTheNTKindAndThisOneItsOwn)
{
    // The manager is a temporary that dies at the end of the statement, so the cast pointer may be
    // compared but not kept.
    EXPECT_NE(dynamic_cast<TWinNTProcessMemMgr*>(PeerMemory().get()), nullptr);
    EXPECT_NE(dynamic_cast<TWinNTProcessMemMgr*>(CreateProcessMemMgrForWindow(peer->TopWindow(Title())).get()), nullptr);
    EXPECT_NE(dynamic_cast<TOwnProcessMemMgr*>(CreateProcessMemMgr(::GetCurrentProcessId()).get()), nullptr);
}

TEST_F(ProcessMemoryTest, WhatIsWrittenIntoThePeerReadsBack)
{
    const std::unique_ptr<TProcessMemMgr> memory = PeerMemory();
    const uintptr_t item = memory->AllocMem(40);
    const uintptr_t text = memory->AllocMem(1024);
    // A new manager serves both requests from one chunk, the second block directly behind the 40
    // bytes of the first.
    EXPECT_EQ(text, item + 40);

    // In a 64-bit build these five values take 5 * 8 = 40 bytes and fill the block exactly. Their
    // differing bytes would show a shortened or shifted copy.
    const uintptr_t pattern[] = {item, text, ~uintptr_t{0}, static_cast<uintptr_t>(0x0123456789ABCDEFull), 7};
    memory->Write(pattern, item, sizeof(pattern));
    uintptr_t read[std::size(pattern)] = {};
    memory->Read(item, read, sizeof(read));
    EXPECT_EQ(std::memcmp(read, pattern, sizeof(read)), 0);

    memory->WriteStr("a text in another process", text);
    EXPECT_EQ(memory->ReadStr(text), "a text in another process");
    EXPECT_EQ(memory->ReadStr(0), "");
}

TEST_F(ProcessMemoryTest, ATextOverSeveralPagesOfThePeerIsReadToItsEnd)
{
    const std::unique_ptr<TProcessMemMgr> memory = PeerMemory();
    const uintptr_t block = memory->AllocMem(3 * kTargetPageSize);
    const std::string text(5000, 'p');
    // With pages of 4096 bytes the text covers offsets 4000 to 8999 and its NUL is at 9000, so it
    // touches all three pages.
    memory->WriteStr(text, block + 4000);
    EXPECT_EQ(memory->ReadStr(block + 4000), text);
}

TEST_F(ProcessMemoryTest, TheChunksGoWithTheManager)
{
    // Wine reads even released memory of another process, so the peer's address space is asked.
    const TKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION, FALSE, peer->ProcessId()));
    ASSERT_TRUE(process);
    const auto stateOf = [&process](uintptr_t address) {
        MEMORY_BASIC_INFORMATION region{};
        // 0 is none of the memory states, so a failed query matches neither expectation below.
        if (!::VirtualQueryEx(process.Get(), reinterpret_cast<LPCVOID>(address), &region, sizeof(region))) return DWORD{0};
        return region.State;
    };
    uintptr_t small = 0;
    uintptr_t large = 0;
    {
        const std::unique_ptr<TProcessMemMgr> memory = PeerMemory();
        small = memory->AllocMem(16);
        // One byte too many for a small chunk, so it gets a chunk of its own. The address checked
        // below is the last byte requested, which shows that the whole size was committed.
        large = memory->AllocMem(kSmallChunkSize + 1);
        EXPECT_EQ(stateOf(small), static_cast<DWORD>(MEM_COMMIT));
        EXPECT_EQ(stateOf(large + kSmallChunkSize), static_cast<DWORD>(MEM_COMMIT));
    }
    EXPECT_EQ(stateOf(small), static_cast<DWORD>(MEM_FREE));
    EXPECT_EQ(stateOf(large), static_cast<DWORD>(MEM_FREE));

    // Chunks that a message given up on may still be answered into stay with the peer.
    uintptr_t left = 0;
    {
        const std::unique_ptr<TProcessMemMgr> memory = PeerMemory();
        left = memory->AllocMem(16);
        // Without this call the end of the scope would release the chunk, as it did for the two
        // above.
        memory->LeaveBlocksToTarget();
    }
    EXPECT_EQ(stateOf(left), static_cast<DWORD>(MEM_COMMIT));
}

TEST_F(ProcessMemoryTest, TheSystemsErrorsCarryItsMessage)
{
    const std::unique_ptr<TProcessMemMgr> memory = PeerMemory();
    try {
        // The system keeps the lowest addresses of a process unmapped, so this write must fail.
        memory->WriteStr("nowhere", 16);
        ADD_FAILURE() << "a write to address 16 of the peer succeeded";
    } catch (const EOSError& error) {
        EXPECT_NE(error.Code(), 0u);
        EXPECT_TRUE(std::string(error.what()).starts_with("System Error.  Code: " + std::to_string(error.Code()) + "."))
            << error.what();
    }

    // A control gone before its process was asked for: no process to open.
    EXPECT_THROW(CreateProcessMemMgrForWindow(nullptr), EOSError);
}

TEST_F(ProcessMemoryTest, ThisProcesssOwnBlocksAreCopiedDirectly)
{
    const std::unique_ptr<TProcessMemMgr> memory = CreateProcessMemMgr(::GetCurrentProcessId());
    const uintptr_t text = memory->AllocMem(64);
    memory->WriteStr("own", text);
    // For its own process the address is an ordinary pointer, so the text can be read without the
    // manager.
    EXPECT_STREQ(reinterpret_cast<const char*>(text), "own");
    EXPECT_EQ(memory->ReadStr(text), "own");
}

} // namespace
