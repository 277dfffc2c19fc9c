// The message window's placing rule over the setting texts.
#include "desktop/message_placement.h"

#include <string>

#include "interpreter/number_text.h"

namespace {

constexpr const char* kCentre = "CENTER";

int32_t Centred(int32_t screen, int32_t window) { return screen / 2 - window / 2; }

// A size text whose whole number is 0 (or that is no number) leaves the size as it is.
int32_t SizeOf(const std::string& text, int32_t current)
{
    const int32_t size = StrToIntOrZero(text);
    return size != 0 ? size : current;
}

int32_t PositionOf(const std::string& text, int32_t screen, int32_t window)
{
    return text == kCentre ? Centred(screen, window) : StrToIntOrZero(text);
}

} // namespace

TWindowPlace PlaceMessageWindow(const TMessageWindowCall& call, const TWindowPlace& current, bool reused,
                                TScreenSize screen)
{
    TWindowPlace place = current;
    const bool keep = reused && call.KeepPosition;
    if (!keep) {
        place.Width = SizeOf(call.Width, current.Width);
        place.Height = SizeOf(call.Height, current.Height);
    }
    if (call.Centered) {
        place.Left = Centred(screen.Width, place.Width);
        place.Top = Centred(screen.Height, place.Height);
        return place;
    }
    if (keep) return place;
    place.Left = PositionOf(call.Left, screen.Width, place.Width);
    place.Top = PositionOf(call.Top, screen.Height, place.Height);
    return place;
}
