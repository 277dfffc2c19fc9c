// The FTP session: every request is one transfer of the library over the session's easy handle; the
// shared connection cache keeps the logged-in connection from one request to the next.
#include "net/ftp_session.h"

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// The library's largest receive buffer, used for sending too.
constexpr long kBufferBytes = 512L * 1024;

struct TFileClose {
    // unique_ptr skips its deleter when it holds null, so fclose gets an open stream here.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileClose>;

}  // namespace

// Where a retrieve or a listing writes: into memory, or into a file made at the first bytes, so a refused
// retrieve leaves none.
struct TDownloadTarget {
    std::string Path;
    std::string* Memory = nullptr;
    TFile File;
    // Set once and kept: a path that could not be opened is not tried again, and Perform reads it
    // to choose the error text.
    bool OpenFailed = false;

    // Makes the file at the first call and returns true at once on later ones. A memory target
    // needs no file, so it is ready from the start.
    bool Open()
    {
        if (Memory) return true;
        if (!File && !OpenFailed) {
            File.reset(std::fopen(Path.c_str(), "wb"));
            OpenFailed = !File;
        }
        return static_cast<bool>(File);
    }
    size_t Write(const char* data, size_t bytes)
    {
        // The library ends a transfer when its write callback takes fewer bytes than it was
        // offered, so returning 0 here stops a download that has nowhere to go.
        if (!Open()) return 0;
        if (Memory) {
            Memory->append(data, bytes);
            return bytes;
        }
        return std::fwrite(data, 1, bytes, File.get());
    }
};

namespace {

size_t WriteToTarget(char* data, size_t size, size_t count, void* target)
{
    return static_cast<TDownloadTarget*>(target)->Write(data, size * count);
}

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file)
{
    // fread counts items and the library wants bytes, hence the product; 0 at the end of the file
    // tells the library that the upload is complete.
    return std::fread(buffer, size, count, static_cast<std::FILE*>(file)) * size;
}

int DebugLine(CURL*, curl_infotype type, char* data, size_t size, void* session)
{
    static_cast<TFtpSession*>(session)->OnDebug(type, data, size);
    return 0;
}

int TransferProgress(void* session, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
{
    // A transfer moves its data one way, so the larger count is the one that is running: 0
    // received and 4096 sent reports 4096.
    static_cast<TFtpSession*>(session)->OnProgress(received > sent ? received : sent);
    // Any other result could make the library abort; a stop comes through the pump in
    // PerformTransfer instead.
    return 0;
}

// FTP replies starting with 4 or 5 are refusals, temporary or permanent: "550 No such file"
// counts, "226 Done" does not.
bool IsFailureReply(const std::string& line) { return !line.empty() && (line[0] == '4' || line[0] == '5'); }

std::string Escaped(CURL* easy, const std::string& text)
{
    char* escaped = ::curl_easy_escape(easy, text.c_str(), static_cast<int>(text.size()));
    if (!escaped) throw std::runtime_error("Out of memory for an address of the network library.");
    // The library allocated the text, so it is copied and then given back with curl_free, not with
    // free or delete.
    std::string result = escaped;
    ::curl_free(escaped);
    return result;
}

}  // namespace

// What one request asks of the library besides its address.
struct TFtpSession::TRequest {
    std::string Address;
    // True suits requests that exchange commands alone; listings, retrieves and stores switch it
    // off to move data.
    bool NoBody = true;
    bool NamesOnly = false;
    bool ForbidReuse = false;
    std::string CustomCommand;
    const TCurlList* Quote = nullptr;
    TDownloadTarget* Download = nullptr;
    std::FILE* Upload = nullptr;
    // -1 tells the library that the size is unknown.
    int64_t UploadSize = -1;
};

TFtpSession::TFtpSession(TFtpAccount account, TFtpEvents events, TTransferPump pump)
    : account_(std::move(account)), events_(std::move(events)), pump_(std::move(pump))
{
    // The easy handle is made before the share is set on it (the share is declared first, to outlive it).
    share_ = ShareOneConnection(easy_, account_.User, account_.Password);
    // Zero or less becomes 15, because the library reads a zero as its own default connect time
    // and as no stall check at all.
    const long timeout = account_.TimeoutSeconds > 0 ? account_.TimeoutSeconds : 15L;
    easy_.Set(CURLOPT_CONNECTTIMEOUT, timeout);
    easy_.Set(CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
    // A transfer that moves nothing for the time-out has stalled.
    easy_.Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    easy_.Set(CURLOPT_LOW_SPEED_TIME, timeout);
    if (account_.Passive) {
        // Without this the library would try EPSV before PASV; the active branch turns EPRT off
        // for the same reason, so that PORT is used.
        easy_.Set(CURLOPT_FTP_USE_EPSV, 0L);
    } else {
        easy_.Set(CURLOPT_FTPPORT, "-");
        easy_.Set(CURLOPT_FTP_USE_EPRT, 0L);
    }
    easy_.Set(CURLOPT_DEBUGFUNCTION, DebugLine);
    // The library keeps this raw pointer, as it does for the progress callback, so the session
    // must stay at one address; its deleted copy operations see to that.
    easy_.Set(CURLOPT_DEBUGDATA, this);
    easy_.Set(CURLOPT_VERBOSE, 1L);
    easy_.Set(CURLOPT_XFERINFOFUNCTION, TransferProgress);
    easy_.Set(CURLOPT_XFERINFODATA, this);
    // The progress callback is not called while NOPROGRESS is on, just as the debug callback needs
    // VERBOSE.
    easy_.Set(CURLOPT_NOPROGRESS, 0L);
    // Large reads: every read of the network costs a round trip to the Wine server, and every round of the
    // transfer loop lets messages run.
    easy_.Set(CURLOPT_BUFFERSIZE, kBufferBytes);
    easy_.Set(CURLOPT_UPLOAD_BUFFERSIZE, kBufferBytes);
}

TFtpSession::~TFtpSession() = default;

void TFtpSession::OnDebug(curl_infotype type, const char* data, size_t size)
{
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT) return;
    const std::string prefix = type == CURLINFO_HEADER_OUT ? "> " : "< ";
    std::string text(data, size);
    // A reply may arrive in pieces. "220 Wel" is held in pendingIn_, and when "come\r\n" follows,
    // the joined text gives the one line "< 220 Welcome".
    if (type == CURLINFO_HEADER_IN) text = std::exchange(pendingIn_, {}) + text;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        start = end + 1;
        // Each line replaces the one before, so after a reply of several lines the closing one is
        // left for Perform to judge.
        if (type == CURLINFO_HEADER_IN) lastReply_ = line;
        if (events_.Display) events_.Display(prefix + line);
    }
    if (type == CURLINFO_HEADER_IN) pendingIn_ = text.substr(start);
}

void TFtpSession::OnProgress(int64_t bytes)
{
    // The library calls this repeatedly even when nothing has moved, so zero and repeated counts
    // are dropped.
    if (bytes == lastProgress_ || bytes == 0) return;
    lastProgress_ = bytes;
    if (events_.Progress) events_.Progress(bytes);
}

std::string TFtpSession::AddressOf(const std::string& path, bool folder) const
{
    const std::string& full = path;
    std::string address = "ftp://" + account_.Host + (account_.Port.empty() ? "" : ":" + account_.Port) + "/";
    size_t start = 0;
    if (!full.empty() && full[0] == '/') {
        address += "%2F";  // from the server's root, not from the log-in folder
        start = 1;
    }
    std::string escapedPath;
    while (start <= full.size()) {
        size_t slash = full.find('/', start);
        if (slash == std::string::npos) slash = full.size();
        const std::string part = full.substr(start, slash - start);
        if (!part.empty()) escapedPath += (escapedPath.empty() ? "" : "/") + Escaped(easy_.Get(), part);
        start = slash + 1;
    }
    address += escapedPath;
    // The closing slash makes the library take the last part as a folder to enter rather than a
    // file to fetch.
    if (folder && !escapedPath.empty()) address += "/";
    return address;
}

// Runs one request on the shared easy handle. Options stay on that handle between transfers, so
// everything a request can vary is set again here, including the pointers to a list, file or
// target that died with the previous request.
bool TFtpSession::Perform(const TRequest& request)
{
    lastReply_.clear();
    pendingIn_.clear();
    lastProgress_ = -1;
    easy_.Set(CURLOPT_URL, request.Address.c_str());
    easy_.Set(CURLOPT_NOBODY, request.NoBody ? 1L : 0L);
    easy_.Set(CURLOPT_DIRLISTONLY, request.NamesOnly ? 1L : 0L);
    easy_.Set(CURLOPT_FORBID_REUSE, request.ForbidReuse ? 1L : 0L);
    easy_.Set(CURLOPT_CUSTOMREQUEST, request.CustomCommand.empty() ? nullptr : request.CustomCommand.c_str());
    easy_.Set(CURLOPT_QUOTE, request.Quote ? request.Quote->Get() : nullptr);
    easy_.Set(CURLOPT_TRANSFERTEXT, binary_ ? 0L : 1L);
    easy_.Set(CURLOPT_UPLOAD, request.Upload ? 1L : 0L);
    easy_.Set(CURLOPT_READFUNCTION, request.Upload ? ReadFromFile : nullptr);
    easy_.Set(CURLOPT_READDATA, static_cast<void*>(request.Upload));
    easy_.Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(request.UploadSize));
    easy_.Set(CURLOPT_WRITEFUNCTION, WriteToTarget);
    TDownloadTarget discard;  // a request without a target receives nothing worth keeping
    // Marked as failed so that Open does not try its empty path; any byte that did arrive would
    // end the transfer.
    discard.OpenFailed = true;
    easy_.Set(CURLOPT_WRITEDATA, static_cast<void*>(request.Download ? request.Download : &discard));
    const CURLcode code = PerformTransfer(easy_, pump_);
    // A refused file leaves the connection usable, while a time-out or a stop does not; Quit
    // relies on this.
    connected_ = !LeavesNoConnection(code) && !request.ForbidReuse;
    if (code == CURLE_OK) {
        error_.clear();
        return true;
    }
    // The most telling cause goes first: a file that could not be made appears to the library as a
    // mere write error. Next comes a refusal from the server, and after a last reply such as "150
    // Opening" the library's own text.
    if (request.Download && request.Download->OpenFailed) error_ = "Cannot create the file " + request.Download->Path;
    else if (IsFailureReply(lastReply_)) error_ = lastReply_;
    else error_ = CurlErrorText(code);
    return false;
}

bool TFtpSession::Connect()
{
    TRequest request;
    // With an empty path and no body there is nothing to fetch, so the transfer amounts to the
    // log-in.
    request.Address = AddressOf("", true);
    return Perform(request);
}

bool TFtpSession::ChangeDirectory(const std::string& folder)
{
    TRequest request;
    request.Address = AddressOf(folder, true);
    // The library sends the CWD commands from the address; the session itself does not remember
    // the folder.
    return Perform(request);
}

bool TFtpSession::ListInto(const std::string& folder, const std::string& argument, const std::string& localFile,
                           bool namesOnly)
{
    TDownloadTarget target;
    target.Path = localFile;
    return List(folder, argument, target, namesOnly);
}

bool TFtpSession::ListText(const std::string& argument, std::string& text, bool namesOnly)
{
    // Write appends, so old text must go first.
    text.clear();
    TDownloadTarget target;
    target.Memory = &text;
    return List("", argument, target, namesOnly);
}

bool TFtpSession::List(const std::string& folder, const std::string& argument, TDownloadTarget& target, bool namesOnly)
{
    TRequest request;
    request.Address = AddressOf(folder, true);
    request.NoBody = false;
    request.NamesOnly = namesOnly;
    // Replaces the library's own listing command: "*.txt" with namesOnly sends "NLST *.txt". The
    // folder still comes from the address.
    if (!argument.empty()) request.CustomCommand = (namesOnly ? "NLST " : "LIST ") + argument;
    request.Download = &target;
    const bool done = Perform(request);
    // An empty listing is still a file of its own.
    if (done && !target.Open()) {
        error_ = "Cannot create the file " + target.Path;
        return false;
    }
    return done;
}

bool TFtpSession::Retrieve(const std::string& hostFile, const std::string& localFile)
{
    TDownloadTarget target;
    target.Path = localFile;
    TRequest request;
    request.Address = AddressOf(hostFile, false);
    request.NoBody = false;
    request.Download = &target;
    const bool done = Perform(request);
    // A file of zero bytes causes no write, so Open makes it here. After a failed request it is
    // not called, which keeps a refused file from leaving an empty one.
    if (done && !target.Open()) {
        error_ = "Cannot create the file " + localFile;
        return false;
    }
    return done;
}

bool TFtpSession::Store(const std::string& localFile, const std::string& hostFile)
{
    const TFile file(std::fopen(localFile.c_str(), "rb"));
    if (!file) {
        error_ = "Cannot open the file " + localFile;
        return false;
    }
    std::fseek(file.get(), 0, SEEK_END);
    // The 64-bit call is needed because long has 32 bits on Windows, too few for files of 2 GB and
    // more.
    const int64_t size = _ftelli64(file.get());
    // The upload reads from the current position, so without this step it would start at the end
    // and send nothing.
    std::fseek(file.get(), 0, SEEK_SET);
    TRequest request;
    request.Address = AddressOf(hostFile, false);
    request.NoBody = false;
    request.Upload = file.get();
    request.UploadSize = size;
    return Perform(request);
}

bool TFtpSession::RunQuote(const std::string& first, const std::string& second)
{
    // The library does not copy the list, so it has to live until Perform returns.
    TCurlList commands;
    commands.Append(first);
    if (!second.empty()) commands.Append(second);
    TRequest request;
    request.Address = AddressOf("", true);
    request.Quote = &commands;
    return Perform(request);
}

bool TFtpSession::Delete(const std::string& hostFile) { return RunQuote("DELE " + hostFile); }
bool TFtpSession::RemoveDirectory(const std::string& folder) { return RunQuote("RMD " + folder); }
bool TFtpSession::MakeDirectory(const std::string& folder) { return RunQuote("MKD " + folder); }
bool TFtpSession::Rename(const std::string& hostFile, const std::string& newName)
{
    // Both commands travel in one request because RNTO must directly follow RNFR; if the server
    // refuses the first, the library does not send the second.
    return RunQuote("RNFR " + hostFile, "RNTO " + newName);
}

void TFtpSession::Quit()
{
    if (!connected_) return;
    const std::string error = error_;  // the result is the last real request's
    TRequest request;
    request.Address = AddressOf("", true);
    request.ForbidReuse = true;  // the library closes the connection after it, with QUIT
    // ForbidReuse also makes Perform clear connected_, so a second Quit does nothing.
    Perform(request);
    error_ = error;
}
