// TRunRequests: the command-line request with its service prefix and script address, and the copy-data request with its kept reply.
#include "manager/runs/run_requests.h"

#include "desktop/host_form.h"
#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/runs/run_request.h"
#include "manager/settings/settings_access.h"
#include "net/web_fetch.h"
#include "ui/message_dialog.h"

namespace {

constexpr const char* kAllowWebScriptsSetting = "AllowWebScripts";

// The address: the request up to its first blank; what follows it stays the request's options.
std::string AddressOf(const std::string& request)
{
    return request.substr(0, request.find(' '));
}

// True only when the open, the write and the close all succeeded. The close counts because
// buffered bytes may reach the disk only then. "wb" keeps line ends from being translated on
// Windows.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::error_code error;
    TFileStream file = OpenFileStream(path, "wb", error);
    return file && WriteToStream(file.get(), bytes) && CloseFileStream(file);
}

} // namespace

void TRunRequests::Inform(const std::string& text)
{
    ShowMessageDialog(host_.Application(), text, TMessageKind::Information, TMessageButtons::Ok, owner_());
}

// The setting, when on, skips the question. Otherwise only Yes lets the fetch go on, so any other
// way out of the dialog counts as a refusal.
bool TRunRequests::MayFetch(const std::string& address)
{
    if (SettingFlag(settings_, kAllowWebScriptsSetting)) return true;
    const std::string question = Tr("A program asks to run a script from the Internet:") + "\r\n" + address +
                                 "\r\n" + Tr("A script can do anything you can.  Download and run it?");
    return ShowMessageDialog(host_.Application(), question, TMessageKind::Confirmation, TMessageButtons::YesNo,
                             owner_()) == IDYES;
}

std::optional<std::string> TRunRequests::FetchScript(const std::string& request, std::string& fetched)
{
    const std::string address = AddressOf(request);
    if (!MayFetch(address)) return std::nullopt;
    const TWebFetch fetch = FetchUrl(address, kWebScriptMaxBytes);
    // A temporary file is asked for only after a successful fetch. When the fetch failed, the test
    // below stops before it could write to the empty path.
    const TTempFile temp = fetch.Ok ? host_.GetTempFile(true) : TTempFile{};
    if (!fetch.Ok || !WriteWholeFile(temp.File, fetch.Content)) {
        // A failed write can leave a partial file, which is removed here because `fetched` is not
        // set yet and the caller would not know of it.
        if (fetch.Ok) RemoveFile(temp.File);
        const std::string question = Tr("Unable to retrieve") + " " + request + "\r\n" + Tr("View server response?");
        if (ShowMessageDialog(host_.Application(), question, TMessageKind::Information, TMessageButtons::YesNo,
                              owner_()) == IDYES)
            Inform(fetch.ServerResponse.empty() ? fetch.Error : fetch.ServerResponse);
        return request;
    }
    fetched = temp.File;
    // The rest starts with the blank that ended the address, so "ADDRESS /5" becomes the temporary
    // path followed by " /5". Without options the rest is empty.
    return temp.File + request.substr(address.size());
}

void TRunRequests::ServeCommandLine(const std::string& requestText)
{
    // The prefix goes first, since an address behind it would not be seen as one by IsWebAddress.
    std::string request = StripServicePrefix(requestText);
    std::string fetched;
    if (IsWebAddress(request)) {
        std::optional<std::string> local = FetchScript(request, fetched);
        if (!local) return;  // the user would not have it
        request = std::move(*local);
    }
    const TRequestOutcome outcome = dispatch_.RunRequest(request);
    // The script must exist until the run has returned. `fetched` is filled only by a successful
    // fetch, so a script file the request itself named is never deleted here.
    if (!fetched.empty()) RemoveFile(fetched);
    if (!outcome.Found) Inform(Tr(kMacroDoesNotExist));
}

LRESULT TRunRequests::ServeCopyData(const COPYDATASTRUCT& data)
{
    const std::string request = RequestTextFromCopyData(data.lpData, data.cbData);
    const TRequestOutcome outcome = dispatch_.RunRequest(request);
    // The sender reads the reply after this function has returned and `outcome` is gone, so the
    // address must point into text that replies_ holds.
    return reinterpret_cast<LRESULT>(replies_.Keep(outcome.Result));
}
