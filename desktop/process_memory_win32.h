// The memory manager of another process on the NT family (chunks by VirtualAllocEx, cross-process reads and writes), and the choice of the manager for a process or a window.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop/process_memory.h"
#include "ui/handles.h"

// A system call that failed: the system's message for its error code.
class EOSError : public std::runtime_error {
public:
    explicit EOSError(DWORD code);
    DWORD Code() const { return code_; }

private:
    DWORD code_;
};

// Another process, opened with the rights to read, write and operate on its memory. The chunks
// are committed there, readable and writable, and released when the manager goes.
class TWinNTProcessMemMgr final : public TForeignProcessMemMgr {
public:
    // Throws EOSError when the process cannot be opened.
    explicit TWinNTProcessMemMgr(DWORD processId);
    ~TWinNTProcessMemMgr() override;

    void Read(uintptr_t source, void* destination, size_t count) override;
    void Write(const void* source, uintptr_t destination, size_t count) override;
    void LeaveBlocksToTarget() override;

protected:
    uintptr_t ObtainChunk(size_t size) override;

private:
    TKernelHandle process_;
    std::vector<uintptr_t> chunks_;
};

// The manager for the process: this process's own, or one that reaches another process. Throws
// EOSError when another process cannot be opened.
std::unique_ptr<TProcessMemMgr> CreateProcessMemMgr(DWORD processId);
// The manager for the process that owns the window.
std::unique_ptr<TProcessMemMgr> CreateProcessMemMgrForWindow(HWND window);
