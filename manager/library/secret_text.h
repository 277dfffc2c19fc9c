// TSecretText: text such as a typed password that must not linger in memory: every buffer it held is wiped before it goes back to the heap.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

// Overwrites `size` bytes at `data` with zeros in a way the compiler does not drop as a dead store.
void WipeBytes(void* data, size_t size);

// Hands out memory from `Upstream` and wipes it before giving it back (for containers of bytes).
template <typename T, typename Upstream = std::allocator<T>>
    requires std::is_trivially_destructible_v<T>
class TWipingAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;

    TWipingAllocator() = default;
    explicit TWipingAllocator(const Upstream& upstream) : upstream_(upstream) {}

    T* allocate(size_t count) { return upstream_.allocate(count); }
    void deallocate(T* data, size_t count)
    {
        WipeBytes(data, count * sizeof(T));
        upstream_.deallocate(data, count);
    }

    bool operator==(const TWipingAllocator& other) const { return upstream_ == other.upstream_; }

private:
    Upstream upstream_;
};

// Bytes of text plus a closing NUL. Moves keep the one buffer; there are no copies.
template <typename Upstream = std::allocator<char>>
class TBasicSecretText {
public:
    TBasicSecretText() = default;
    explicit TBasicSecretText(const Upstream& upstream) : bytes_(TAllocator(upstream)) {}
    TBasicSecretText(TBasicSecretText&&) noexcept = default;
    TBasicSecretText& operator=(TBasicSecretText&& other) noexcept
    {
        if (this != &other) {
            Clear();
            bytes_ = std::move(other.bytes_);
        }
        return *this;
    }
    TBasicSecretText(const TBasicSecretText&) = delete;
    TBasicSecretText& operator=(const TBasicSecretText&) = delete;
    ~TBasicSecretText() { Clear(); }

    bool Empty() const { return Size() == 0; }
    size_t Size() const { return bytes_.empty() ? 0 : bytes_.size() - 1; }
    std::string_view View() const { return {Data(), Size()}; }
    // The text with its closing NUL, for calls that take a C string.
    const char* Data() const { return bytes_.empty() ? "" : bytes_.data(); }

    // Gives `fill` a buffer of `capacity` bytes plus one for a closing NUL to write the text into (as
    // GetWindowTextA does) and keeps the bytes it says it wrote, at most `capacity`; the text held
    // before is wiped.
    template <typename TFill>
    void Fill(size_t capacity, TFill&& fill)
    {
        Clear();
        bytes_.resize(capacity + 1);
        const size_t written = fill(bytes_.data(), capacity);
        SetLength(written < capacity ? written : capacity);
    }

    void Assign(std::string_view text)
    {
        Fill(text.size(), [&](char* buffer, size_t) {
            text.copy(buffer, text.size());
            return text.size();
        });
    }

    // Wipes the text; the buffer stays for the next one.
    void Clear()
    {
        WipeBytes(bytes_.data(), bytes_.size());
        bytes_.clear();
    }

private:
    using TAllocator = TWipingAllocator<char, Upstream>;

    void SetLength(size_t length)
    {
        WipeBytes(bytes_.data() + length, bytes_.size() - length);
        bytes_.resize(length + 1);
        bytes_[length] = '\0';
    }

    std::vector<char, TAllocator> bytes_;
};

using TSecretText = TBasicSecretText<>;

// Bytes such as a deciphered file or an enciphered one built from a secret, wiped when they go.
using TWipedBytes = std::vector<char, TWipingAllocator<char>>;
