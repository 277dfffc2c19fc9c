// The macro library in its data folder: loads and saves of the table, guarded by the folder's reachability.
#include "manager/library/macro_library.h"

#include <system_error>

#include "interpreter/translation.h"

namespace {

TFileOutcome Unreachable(const TDataFolder& folder)
{
    return {std::make_error_code(std::errc::no_such_device), folder.Warning};
}

} // namespace

TFileOutcome TMacroLibrary::LoadTable(const TRunningNow& runningNow)
{
    if (!folder_.Reachable) {
        table_.LoadText("");
        return Unreachable(folder_);
    }
    TFileOutcome outcome = table_.Load(TablePath(), files_, runningNow);
    // A failed load leaves the table as it was: one read before is still the user's, and saved.
    if (outcome.Succeeded()) loaded_ = true;
    return outcome;
}

TFileOutcome TMacroLibrary::SaveTable()
{
    if (!folder_.Reachable) return Unreachable(folder_);
    if (!loaded_)
        return {std::make_error_code(std::errc::operation_not_permitted),
                Tr("The macro table was not read from") + " \"" + TablePath() + "\", " + Tr("so it is not saved over it.")};
    return table_.Save(TablePath(), files_);
}

bool SaveTableOrAsk(TMacroLibrary& library, const TRetrySave& askRetry)
{
    for (;;) {
        const TFileOutcome outcome = library.SaveTable();
        if (outcome.Succeeded()) return true;
        if (!askRetry(outcome.Message)) return false;
    }
}
