// Owning COM interface pointers and the COM apartment held for one scope.
#pragma once

#include <utility>

#include <windows.h>

#include <objbase.h>

// One reference to a COM interface, released when it goes.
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

    // Where a call that hands out a reference puts it; the reference held before is released.
    Interface** Put()
    {
        Reset();
        return &pointer_;
    }
    // The same, for calls that take an interface id and a void**.
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    // Another interface of the same object; empty when the object has none.
    template <typename Other>
    TComPtr<Other> As(REFIID iid) const
    {
        TComPtr<Other> other;
        if (pointer_) pointer_->QueryInterface(iid, other.PutVoid());
        return other;
    }

    void Reset()
    {
        if (pointer_) std::exchange(pointer_, nullptr)->Release();
    }

private:
    Interface* pointer_ = nullptr;
};

// COM on this thread (single-threaded apartment) from here to the end of the scope; a thread that
// already has COM in another apartment keeps it and this scope leaves it alone.
class TComScope {
public:
    TComScope() : initialized_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~TComScope()
    {
        if (initialized_) ::CoUninitialize();
    }
    TComScope(const TComScope&) = delete;
    TComScope& operator=(const TComScope&) = delete;

private:
    bool initialized_;
};
