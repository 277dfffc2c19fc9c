// A server's name list as a get reads it: the remote path (up to the first NUL) chooses the folder and the
// mask, the rest is the listing. Every name to fetch is one path part that matches the mask, its remote
// file lies in the remote folder, and a name judged fit for a local folder is one Windows reads as a
// plain file there. A masked listing keeps whole lines of the listing, each matching the mask by its last part.
#include <string>
#include <vector>

#include "commands/ftp_commands.h"
#include "tests/fuzz/fuzz_support.h"

using namespace ftp_commands;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto [head, listing] = SplitAtNul(FuzzText(data, size));
    const std::string remote(head);
    const std::string mask = LastPathPart(remote);
    const std::string hostFolder = HostFolderOf(remote);
    for (const std::string& name : NamesToGet(listing, remote)) {
        // A line ending in a separator gives an empty name: fetched as the remote folder's own entry, never locally.
        FuzzCheck(name.find_first_of("/\\\n") == std::string::npos, "a listed name is one path part");
        FuzzCheck(!IsSkippedListLine(name), "a name with \"..\" or \"./\" is not fetched");
        FuzzCheck(!HasWildcards(mask) || MatchesMask(name, mask), "a listed name matches the mask");
        FuzzCheck(HostFileOf(hostFolder, name).ends_with(name), "the remote file ends with the name");
        if (IsSafeLocalName(name)) FuzzCheck(IsSafeFolderEntryName(name), "a name judged safe names a plain local file");
    }
    for (const std::string& line : MatchingListLines(listing, mask)) {
        FuzzCheck(!line.empty() && line.find('\n') == std::string::npos, "a chosen line is one line of the listing");
        FuzzCheck(listing.find(line) != std::string::npos, "a chosen line stands in the listing");
        FuzzCheck(MatchesMask(LastPathPart(line), mask), "a chosen line matches the mask");
    }
    return 0;
}
