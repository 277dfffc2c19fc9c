// Copy-data request text read within its size, and the ring of replies that outlive the next requests.
#include "manager/runs/copy_data_reply.h"

#include <algorithm>
#include <cstring>

std::string RequestTextFromCopyData(const void* data, size_t size)
{
    if (!data || size == 0) return {};
    const char* text = static_cast<const char*>(data);
    const void* nul = std::memchr(text, '\0', size);
    const size_t length = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : size;
    return std::string(text, length);
}

TReplyKeeper::TReplyKeeper(size_t kept) : replies_(std::max<size_t>(kept, 1)) {}

const char* TReplyKeeper::Keep(const std::string& result)
{
    std::string& reply = replies_[next_];
    next_ = (next_ + 1) % replies_.size();
    reply = result + "  ";
    return reply.c_str();
}
