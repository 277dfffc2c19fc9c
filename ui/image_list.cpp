// TImageList: ImageList_Create and the ImageList_Add family over one owned list.
#include "ui/image_list.h"

#include <system_error>

#include "ui/common_controls.h"

namespace {

// Wraps one system image list whose pictures are added at the end and addressed by index. The
// constructor readies the common controls before it creates the list, which grows by this many
// places when full.
constexpr int kGrowBy = 4;

} // namespace

TImageList::TImageList(int width, int height, int initialCount)
{
    InitCommonControlsOnce();
    list_.Reset(::ImageList_Create(width, height, ILC_COLOR32 | ILC_MASK, initialCount, kGrowBy));
    if (!list_) throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), "ImageList_Create");
}

int TImageList::Count() const { return ::ImageList_GetImageCount(list_.Get()); }

// Index -1 makes ImageList_ReplaceIcon append the icon instead of replacing one.
int TImageList::AddIcon(HICON icon) { return ::ImageList_ReplaceIcon(list_.Get(), -1, icon); }

int TImageList::AddBitmap(HBITMAP image, HBITMAP mask) { return ::ImageList_Add(list_.Get(), image, mask); }

int TImageList::AddBitmap(HBITMAP image, COLORREF transparent)
{
    return ::ImageList_AddMasked(list_.Get(), image, transparent);
}
