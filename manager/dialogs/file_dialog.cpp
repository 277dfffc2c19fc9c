// The manager's places that use the file dialog.
#include "manager/dialogs/file_dialog.h"

#include "interpreter/translation.h"

// Unpacks a stored setting into the arguments of the longer overload; only the filter passes
// through Tr here, and the literal true asks before overwriting.
bool ShowFileDialog(HWND owner, const TFileDialogSetting& setting, bool keepFolder, std::string& fileName,
                    const std::string& startFolder)
{
    return ShowFileDialog(owner, setting.DefaultExtension, Tr(setting.Filter), setting.Save, keepFolder, true,
                          setting.MustExist, fileName, setting.Title, startFolder);
}
