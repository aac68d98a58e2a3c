// Feeds arbitrary bytes to the vCard reader: it must end, and every card it lets through has a name and
// at most three e-mail addresses, whatever the folding, escapes and encodings of the input.
#include "messaging/CVCardReader.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const quorvane::ContactCard& card : quorvane::CVCardReader::Read(input))
    {
        if (card.Get("FullName").empty() || card.properties.contains("Email4Address"))
            __builtin_trap();
        // Every value comes from the input: none can be longer than it after unescaping and decoding,
        // except Latin-1 that doubles in UTF-8.
        for (const auto& [name, value] : card.properties)
            if (value.size() > 2 * size + 1)
                __builtin_trap();
    }
    return 0;
}
