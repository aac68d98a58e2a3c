#pragma once

#include <cstddef>
#include <string_view>

namespace quorvane
{
// Under an address-space limit (ulimit -v) Qt's text document, its layout and its PDF engine end the
// program when an allocation fails deep inside them instead of reporting it. The subcommands that use
// them therefore estimate up front what a text will need and refuse it while that much address space
// cannot be had. The JSON printer would report it, but only after many seconds of work on a large file.
namespace AddressSpace
{
// Whether bytes more of address space can be reserved now.
bool Available(std::size_t bytes);

// What printing a meeting file of fileBytes as JSON needs.
std::size_t JsonNeed(std::size_t fileBytes);

// What reading the RTF (or plain text) into a text document needs; printing it needs PrintNeed as well.
std::size_t ReadNeed(std::string_view text);
std::size_t PrintNeed(std::string_view text);
} // namespace AddressSpace
} // namespace quorvane
