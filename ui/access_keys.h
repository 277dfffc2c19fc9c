// Captions with access keys: "&" marks the next character as the key, "&&" stands for a "&" itself.
#pragma once

#include <string>
#include <string_view>

// The caption as a control shows it, its marks gone.
inline std::string ShownCaption(std::string_view caption)
{
    std::string shown;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// A text to be shown as it is: every "&" doubled, so that none is taken for a mark.
inline std::string CaptionShowingText(std::string_view text)
{
    std::string caption;
    for (const char c : text) {
        caption += c;
        if (c == '&') caption += '&';
    }
    return caption;
}
