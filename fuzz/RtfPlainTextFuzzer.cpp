// Feeds arbitrary bytes to the RTF-to-text step of request descriptions: it must end, and what it gives is
// never longer than three bytes of UTF-8 for every input byte.
#include "messaging/RtfPlainText.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (quorvane::RtfPlainText(input).size() > 3 * size)
        __builtin_trap();
    return 0;
}
