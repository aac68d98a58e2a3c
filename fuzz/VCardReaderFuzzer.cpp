// Feeds arbitrary bytes to the vCard reader: it must end, and every card it lets through has a name, at
// most three e-mail addresses and only UTF-8 values, whatever the folding, escapes and encodings of the
// input.
#include "contacts/CVCardReader.h"
#include "messaging/Utf8Text.h"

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
        // except 8-bit character sets, whose characters take up to four bytes in UTF-8.
        for (const auto& [name, value] : card.properties)
            if (value.size() > 4 * size + 4 || !quorvane::IsValidUtf8(value))
                __builtin_trap();
    }
    return 0;
}
