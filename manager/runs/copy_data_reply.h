// The text of a run request that came by copy-data message, and the replies kept alive while their senders read them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The request text of a copy-data message: its bytes up to the first NUL, never reading past `size`.
std::string RequestTextFromCopyData(const void* data, size_t size);

// Keeps the replies given to senders, so that a reply's text stays valid while its sender reads it,
// even when further requests arrive meanwhile: the last `kept` replies live on.
class TReplyKeeper {
public:
    explicit TReplyKeeper(size_t kept = 8);
    // Stores the reply text: the result followed by two blanks and a NUL; returns its first character.
    const char* Keep(const std::string& result);

private:
    // A ring of replies: the next one takes the place of the oldest.
    std::vector<std::string> replies_;
    size_t next_ = 0;
};
