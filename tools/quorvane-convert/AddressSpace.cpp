#include "AddressSpace.h"

#include <sys/mman.h>

namespace quorvane
{
namespace
{
// Measured with prlimit (the least address space a run needs) on texts of up to 300,000 short paragraphs
// and of single paragraphs of up to 4 MB, then doubled: reading took about 8 bytes per byte of the file
// and 300 per paragraph, printing about 9 and 450 more, on top of the program itself. BASE is room for
// what Qt loads on the way (fonts, the PDF engine).
constexpr std::size_t BASE = std::size_t{48} << 20;
constexpr std::size_t READ_PER_BYTE = 16;
constexpr std::size_t READ_PER_PARAGRAPH = 600;
constexpr std::size_t PRINT_PER_BYTE = 18;
constexpr std::size_t PRINT_PER_PARAGRAPH = 900;

// Every discussion becomes base64 (a third larger) in the JSON value and again in its printed text,
// which is collected whole in a buffer that grows by doubling: about 6.5 bytes per byte of the file.
constexpr std::size_t JSON_PER_BYTE = 8;

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The paragraphs a text becomes: the RTF's paragraph, row and cell ends, or a plain text's lines.
std::size_t Paragraphs(std::string_view text)
{
    std::size_t count = 1;
    if (!text.starts_with("{\\rtf") && !text.starts_with("{\\pwi"))
    {
        for (const char c : text)
            count += c == '\n' ? 1 : 0;
        return count;
    }
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at + 1))
    {
        std::size_t end = at + 1;
        while (end < text.size() && IsLetter(text[end]))
            ++end;
        const std::string_view word = text.substr(at + 1, end - at - 1);
        if (word == "par" || word == "row" || word == "cell" || word == "sect" || word == "page")
            ++count;
    }
    return count;
}
} // namespace

namespace AddressSpace
{
bool Available(std::size_t bytes)
{
    // Address space only: nothing is committed, so the answer does not depend on how the system
    // overcommits memory.
    if (bytes == 0)
        return true;
    void* reserved = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    munmap(reserved, bytes);
    return true;
}

std::size_t JsonNeed(std::size_t fileBytes)
{
    return BASE + JSON_PER_BYTE * fileBytes;
}

std::size_t ReadNeed(std::string_view text)
{
    return BASE + READ_PER_BYTE * text.size() + READ_PER_PARAGRAPH * Paragraphs(text);
}

std::size_t PrintNeed(std::string_view text)
{
    return PRINT_PER_BYTE * text.size() + PRINT_PER_PARAGRAPH * Paragraphs(text);
}
} // namespace AddressSpace
} // namespace quorvane
