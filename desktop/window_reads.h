// Cheap reads of the desktop's windows: the top-level windows in one request, their visibility by style, and class names read once per class.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// Under Wine every read of a window of another process is a request to the Wine server, and the
// requests are what such a walk over the desktop costs; these reads take as few as they can.

// The top-level windows of the desktop in the system's order, listed in one request (EnumWindows
// looks up every window once more before it hands it on).
std::vector<intptr_t> TopLevelWindows();

// Whether a top-level window has the visible style. Its parent is the desktop, so this is what
// IsWindowVisible tells, without reading the window's parents.
bool TopLevelWindowVisible(intptr_t window);

// The class names of the windows of one walk over the desktop. A window's class is found by its
// atom, and each class's name is read once: the windows of one class cost one request each.
class TClassNames {
public:
    // The class name read up to 255 characters (empty for a handle that is no window).
    std::string Of(intptr_t window);

private:
    std::unordered_map<uint32_t, std::string> names_;
};
