#pragma once

#include "messaging/ContactCard.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
// Reads vCard text (versions 3.0 and 4.0; 2.1 leniently): folded lines, escaped values, QUOTED-PRINTABLE
// and the CHARSET parameter. A card that is malformed (no end, a line without a colon, no name) is
// skipped; the others are read.
class CVCardReader
{
public:
    static std::vector<ContactCard> Read(std::string_view text);
    // Every *.vcf file in the folder and in its subfolders one level down (one folder per address book),
    // in name order. Files that cannot be read or are larger than the limit are skipped.
    static std::vector<ContactCard> ReadFolder(const std::string& folder);

    static constexpr std::size_t MAX_FILE_SIZE = 16 * 1024 * 1024;
};
} // namespace quorvane
