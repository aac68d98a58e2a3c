#pragma once

#include "contacts/ContactCard.h"
#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
// Reads vCard text (versions 3.0 and 4.0; 2.1 leniently): folded lines, escaped values, QUOTED-PRINTABLE
// and the CHARSET parameter. A file may start with a byte-order mark, be in UTF-16 and end its lines with
// CR LF, LF or CR; values that are not UTF-8 are read in the locale's 8-bit character set or as
// Windows-1252. A card that is malformed (no end, a line without a colon, no name) is skipped; the others
// are read.
class CVCardReader
{
public:
    static std::vector<ContactCard> Read(std::string_view bytes);
    // The cards of one file; a failure naming the file when it cannot be read or is larger than the limit.
    static ResultOf<std::vector<ContactCard>> ReadFile(const std::string& path);
    // Every vCard file (*.vcf, *.vcard in any case) in the folder and in its subfolders one level down
    // (one folder per address book), in name order.
    static std::vector<std::string> FolderFiles(const std::string& folder);

    // Whole exports with photos run to tens of megabytes; this keeps a stray huge file out of memory.
    static constexpr std::size_t MAX_FILE_SIZE = 256 * 1024 * 1024;
};
} // namespace quorvane
