// The registry commands over the registry of the current user and the machine.
#include "commands/registry_commands.h"

#include <array>
#include <cstring>
#include <string_view>
#include <utility>

#include <windows.h>

#include "commands/command_pattern.h"
#include "desktop/registry_values.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"

namespace registry_commands {

namespace {

// The root keys by the names scripts give them; letter case counts.
const std::array<std::pair<std::string_view, HKEY>, 6> kRootKeys = {{
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
    {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
    {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_DYN_DATA", HKEY_DYN_DATA},
}};

// The root key a name gives; null for any other text.
HKEY RegistryRootKey(std::string_view name)
{
    for (const auto& [rootName, root] : kRootKeys)
        if (rootName == name) return root;
    return nullptr;
}

// A key and what follows it in the argument: the root (resolved), then a rest resolved as a whole
// and cut into the key (resolved again) and a new rest, resolved again.
struct TKeyPlace {
    HKEY Root = nullptr;
    std::string Key;
    std::string Rest;
};

TKeyPlace CutKeyPlace(TRunContext& ctx, const std::string& argument)
{
    const TArgumentCut rootCut = CutFirstPiece(argument);
    const TArgumentCut keyCut = CutFirstPiece(ctx.Resolve(rootCut.Rest));
    return {RegistryRootKey(ctx.Resolve(rootCut.Piece)), ctx.Resolve(keyCut.Piece), ctx.Resolve(keyCut.Rest)};
}

// A value and the last argument: the key's rest cut into the value name (resolved) and the last piece
// (the result variable as written, or the data still to be resolved).
struct TValuePlace {
    HKEY Root = nullptr;
    std::string Key;
    std::string ValueName;
    std::string Last;
};

TValuePlace CutValuePlace(TRunContext& ctx, const std::string& argument)
{
    TKeyPlace place = CutKeyPlace(ctx, argument);
    const TArgumentCut nameCut = CutFirstPiece(place.Rest);
    return {place.Root, std::move(place.Key), ctx.Resolve(nameCut.Piece), nameCut.Rest};
}

// The value as scripts read it: strings as stored, double words in decimal, bytes in hexadecimal.
std::string ValueText(const TRegistryValue& value)
{
    switch (value.Type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
        return value.Data.substr(0, value.Data.find('\0'));
    case REG_DWORD: {
        if (value.Data.size() != sizeof(uint32_t)) return {};
        uint32_t number = 0;
        std::memcpy(&number, value.Data.data(), sizeof(number));
        return TextOfDoubleWord(number);
    }
    case REG_BINARY:
        return HexOfBytes(value.Data);
    default:
        return {};
    }
}

std::string ReadValueText(const TValuePlace& place)
{
    if (!place.Root) return {};
    const TRegistryKey key = OpenKeyForReading(place.Root, place.Key);
    if (!key) return {};
    const std::optional<TRegistryValue> value = ReadValue(key.Get(), place.ValueName);
    return value ? ValueText(*value) : std::string();
}

} // namespace

void RegistryReadKey(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TValuePlace place = CutValuePlace(ctx, argument);
    SetResult(ctx, place.Last, ReadValueText(place));
}

void RegistryWriteKey(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TValuePlace place = CutValuePlace(ctx, argument);
    const std::string data = ctx.Resolve(place.Last);
    if (!place.Root) return;
    const TRegistryKey key = CreateKeyForWriting(place.Root, place.Key);
    if (!key) return;
    const std::optional<uint32_t> number =
        SettingIsOn(ctx, "REG_INTASSTR") ? std::nullopt : DoubleWordOfData(data);
    if (number)
        WriteDwordValue(key.Get(), place.ValueName, *number);
    else
        WriteStringValue(key.Get(), place.ValueName, data);
}

void RegistryDelKey(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const HKEY root = RegistryRootKey(ctx.Resolve(cut.Piece));
    const std::string key = ctx.Resolve(cut.Rest);
    if (!root || !NamesKeyBelowRoot(key)) return;
    DeleteKeyTree(root, key);
}

void RegistryDelVal(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TKeyPlace place = CutKeyPlace(ctx, argument);
    const std::string valueName = ctx.Resolve(place.Rest);
    if (!place.Root) return;
    const TRegistryKey key = OpenKeyForWriting(place.Root, place.Key);
    if (!key) return;
    ::RegDeleteValueA(key.Get(), valueName.c_str());
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("RRK", RegistryReadKey);
    dispatcher.Bind("RWK", RegistryWriteKey);
    dispatcher.Bind("RDK", RegistryDelKey);
    dispatcher.Bind("RDV", RegistryDelVal);
}

} // namespace registry_commands
