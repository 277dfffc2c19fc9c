// FetchUrl: a script (or any file) fetched by its http or https address into memory, with what went wrong in words for the user.
#pragma once

#include <cstddef>
#include <string>

struct TWebFetch {
    bool Ok = false;
    std::string Content;         // the body when Ok
    std::string ServerResponse;  // what the server said when not Ok (status line, headers, body as far as
                                 // read); empty when no server answered
    std::string Error;           // a short reason for the user ("too large", "HTTP 404", the system's message)
};

// GETs the address (http:// or https://, any case) with WinINet, fresh from the server, reading at most
// `maxBytes` of body; a longer body fails with Error "too large" (and no Content). Any status but 200
// fails with Error "HTTP <status>"; other schemes fail at once.
TWebFetch FetchUrl(const std::string& address, size_t maxBytes);
