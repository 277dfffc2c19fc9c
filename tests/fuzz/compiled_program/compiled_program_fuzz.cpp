// What the runtime reads from outside: a program file's end, where a compiled program carries its script; an icon file; the compile request's command line. A carried script found is written back to the same bytes; an icon's images lie inside the file and make a group of their size; a compile request read back from the line the program writes is the same request.
#include <string>
#include <string_view>

#include "manager/compile/compile_rules.h"
#include "runtime/runtime_rules.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr size_t kIconDirBytes = 6;
constexpr size_t kGroupEntryBytes = 14;

void CheckCarrier(std::string_view input)
{
    const std::optional<TCarrier> carrier = FindCarriedScript(input);
    if (!carrier) return;
    if (carrier->ImageSize > input.size()) FuzzFailure("the image runs past the file");
    if (CarryScript(input.substr(0, carrier->ImageSize), carrier->Carried) != input)
        FuzzFailure("a carried script does not write back to the same bytes");
}

void CheckIcon(std::string_view input)
{
    const std::optional<std::vector<TIconImage>> images = ReadIconFile(input);
    if (!images) return;
    for (const TIconImage& image : *images) {
        if (image.Bytes.empty() || image.Bytes.size() > input.size()) FuzzFailure("an image outside the file");
    }
    if (IconGroupResource(*images, 1).size() != kIconDirBytes + kGroupEntryBytes * images->size())
        FuzzFailure("the group's size does not fit its images");
}

void CheckCompileRequest(std::string_view input)
{
    const std::optional<TCompileRequest> request = ReadCompileRequest(ArgumentsOf(input));
    if (!request) return;
    // A path is written back in double quotes, which it cannot hold itself.
    if (request->Script.find('"') != std::string::npos || request->Output.find('"') != std::string::npos) return;
    const std::string line = RuntimeCommandLine(
        "zivr.exe", {.Script = request->Script, .Output = request->Output, .Options = request->Options, .Icon = request->Icon});
    const std::optional<TCompileRequest> again = ReadCompileRequest(ArgumentsOf(line));
    if (!again) FuzzFailure("the line the program writes is no request");
    if (again->Script != request->Script || again->Output != request->Output || again->Options != request->Options ||
        again->Icon != request->Icon)
        FuzzFailure("a request does not read back the same");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input = FuzzText(data, size);
    CheckCarrier(input);
    CheckIcon(input);
    CheckCompileRequest(input);
    return 0;
}
