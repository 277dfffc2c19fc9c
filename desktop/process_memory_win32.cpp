// Chunks in another process by VirtualAllocEx and VirtualFreeEx, reads and writes by ReadProcessMemory and WriteProcessMemory, and the choice of a process's manager.
#include "desktop/process_memory_win32.h"

#include <string>

#include "desktop/system_error_text.h"

namespace {

// The class library's report of a failed system call: its code, a line break and its text.
std::string OSErrorMessage(DWORD code)
{
    std::string message = "System Error.  Code: " + std::to_string(code) + ".";
    const std::string text = SystemErrorText(code);
    if (!text.empty()) message += "\r\n" + text;
    return message;
}

[[noreturn]] void ThrowLastError() { throw EOSError(::GetLastError()); }

// The rights the manager needs: reading, writing and operating on the process's memory.
constexpr DWORD kMemoryAccess = PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE;

LPVOID AsTargetPointer(uintptr_t address) { return reinterpret_cast<LPVOID>(address); }

} // namespace

EOSError::EOSError(DWORD code) : std::runtime_error(OSErrorMessage(code)), code_(code) {}

TWinNTProcessMemMgr::TWinNTProcessMemMgr(DWORD processId) : process_(::OpenProcess(kMemoryAccess, FALSE, processId))
{
    if (!process_) ThrowLastError();
}

TWinNTProcessMemMgr::~TWinNTProcessMemMgr()
{
    for (const uintptr_t chunk : chunks_) ::VirtualFreeEx(process_.Get(), AsTargetPointer(chunk), 0, MEM_RELEASE);
}

void TWinNTProcessMemMgr::LeaveBlocksToTarget() { chunks_.clear(); }

void TWinNTProcessMemMgr::Read(uintptr_t source, void* destination, size_t count)
{
    SIZE_T done = 0;
    if (!::ReadProcessMemory(process_.Get(), AsTargetPointer(source), destination, count, &done)) ThrowLastError();
    if (done != count) throw EOSError(ERROR_PARTIAL_COPY);
}

void TWinNTProcessMemMgr::Write(const void* source, uintptr_t destination, size_t count)
{
    SIZE_T done = 0;
    if (!::WriteProcessMemory(process_.Get(), AsTargetPointer(destination), source, count, &done)) ThrowLastError();
    if (done != count) throw EOSError(ERROR_PARTIAL_COPY);
}

uintptr_t TWinNTProcessMemMgr::ObtainChunk(size_t size)
{
    // Room for the address first, so that a chunk obtained is never lost to a failing push.
    chunks_.reserve(chunks_.size() + 1);
    void* chunk = ::VirtualAllocEx(process_.Get(), nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!chunk) ThrowLastError();
    chunks_.push_back(reinterpret_cast<uintptr_t>(chunk));
    return chunks_.back();
}

std::unique_ptr<TProcessMemMgr> CreateProcessMemMgr(DWORD processId)
{
    if (processId == ::GetCurrentProcessId()) return std::make_unique<TOwnProcessMemMgr>();
    return std::make_unique<TWinNTProcessMemMgr>(processId);
}

std::unique_ptr<TProcessMemMgr> CreateProcessMemMgrForWindow(HWND window)
{
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    return CreateProcessMemMgr(processId);
}
