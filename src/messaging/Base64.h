#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvane
{
// Standard base64 (RFC 4648 alphabet, with padding) for the discussion bytes in the JSON form.
class Base64
{
public:
    static std::string Encode(std::string_view bytes);
    // Nothing when the text is not padded standard base64.
    static std::optional<std::string> Decode(std::string_view text);
};
} // namespace quorvane
