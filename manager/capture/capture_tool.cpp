// The image capture tool's entry: the tool made, shown modally with the program told it is open, and released.
#include "manager/capture/capture_tool.h"

#include "manager/capture/capture_form.h"

namespace {

// Tells whoever asked that the tool is open, for as long as the object lives.
class TOpenNotice {
public:
    explicit TOpenNotice(const std::function<void(bool)>& notice) : notice_(notice)
    {
        if (notice_) notice_(true);
    }
    ~TOpenNotice()
    {
        if (notice_) RunGuarded("capture tool closed", [this] { notice_(false); });
    }
    TOpenNotice(const TOpenNotice&) = delete;
    TOpenNotice& operator=(const TOpenNotice&) = delete;

private:
    const std::function<void(bool)>& notice_;
};

} // namespace

void ShowCaptureTool(const TCaptureToolContext& context, HWND owner)
{
    TfrmCapture tool(context, owner);
    const TOpenNotice open(context.OpenChanged);
    tool.ShowModal();
}
