// A message catalogue is read whole or refused whole: the same bytes always read alike, and a catalogue
// never holds more texts than its tables have room for.
#include <string>

#include "interpreter/translation.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = FuzzText(data, size);
    const std::optional<TMessageCatalog> catalog = TMessageCatalog::Parse(bytes);
    const std::optional<TMessageCatalog> again = TMessageCatalog::Parse(bytes);
    FuzzCheck(catalog.has_value() == again.has_value(), "the same bytes read differently");
    if (!catalog) return 0;
    FuzzCheck(catalog->Size() == again->Size(), "the same bytes gave another count of texts");
    FuzzCheck(catalog->Size() <= size / 8, "more texts than the tables can hold");
    return 0;
}
