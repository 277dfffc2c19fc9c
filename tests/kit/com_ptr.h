// Owners for COM: an interface pointer released on scope exit, and the COM initialisation of a thread.
#pragma once

#include <utility>

#include <objbase.h>

// One reference to a COM interface, released when the owner goes.
template <typename Interface>
class TComPtr {
public:
    TComPtr() = default;
    ~TComPtr() { Reset(); }

    TComPtr(const TComPtr&) = delete;
    TComPtr& operator=(const TComPtr&) = delete;
    TComPtr(TComPtr&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    TComPtr& operator=(TComPtr&& other) noexcept
    {
        if (this != &other) {
            Reset();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }

    Interface* Get() const { return pointer_; }
    Interface* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // The place for a function that hands out a new reference; the one held before is released.
    Interface** Put()
    {
        Reset();
        return &pointer_;
    }
    // The same, typed as CoCreateInstance and QueryInterface want it.
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    void Reset()
    {
        if (Interface* old = std::exchange(pointer_, nullptr)) old->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

// COM initialised on the calling thread for one scope. A thread that already runs COM in another
// apartment keeps it (COM is usable there, and it is not ours to end).
class TComInitialization {
public:
    explicit TComInitialization(DWORD apartment = COINIT_APARTMENTTHREADED)
    {
        const HRESULT result = ::CoInitializeEx(nullptr, apartment);
        owned_ = SUCCEEDED(result);
        usable_ = owned_ || result == RPC_E_CHANGED_MODE;
    }
    ~TComInitialization()
    {
        if (owned_) ::CoUninitialize();
    }
    TComInitialization(const TComInitialization&) = delete;
    TComInitialization& operator=(const TComInitialization&) = delete;

    bool Usable() const { return usable_; }

private:
    bool owned_ = false;
    bool usable_ = false;
};
