// The file dialog's filter in the system's NUL-separated form.
#include "ui/file_dialog_filter.h"

#include <algorithm>

std::string FileDialogFilter(const std::string& pairs)
{
    if (pairs.empty()) return {};
    std::string list = pairs;
    std::replace(list.begin(), list.end(), '|', '\0');
    list.append(2, '\0');
    return list;
}
