/*
 * Turns bytes into UTF-16 by a route the constructor chooses: a filled table, or a converter kept
 * open in m_iconv until destruction. Decode tells the two apart by whether m_iconv is set. It
 * resets the kept converter at each call, so a character's bytes must arrive together, and the
 * converter's state must not be shared by two threads at once.
 */
#include "export/CCodePage.h"

#include <cerrno>
#include <iconv.h>

#include <optional>
#include <string>

namespace quorvane
{
namespace
{
// iconv_open reports failure with this value, not with null; m_iconv uses null for having no
// converter.
const iconv_t NO_ICONV = reinterpret_cast<iconv_t>(-1);

std::string IconvName(int codePage)
{
    switch (codePage)
    {
    case 65001:
        return "UTF-8";
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    case 20127:
        return "ASCII";
    default:
        // The ISO pages are numbered from 28591 for part 1, so 28605 gives ISO-8859-15.
        if (codePage >= 28591 && codePage <= 28606)
            return "ISO-8859-" + std::to_string(codePage - 28590);
        return "CP" + std::to_string(codePage);
    }
}

// UTF-8 counts here too: its characters can take several bytes, so a table by single byte cannot
// decode them.
bool IsDoubleByte(int codePage)
{
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 || codePage == 1361 ||
           codePage == 65001;
}

// The character that one byte stands for on its own, where it stands for one character of UTF-16.
std::optional<char16_t> ConvertByte(iconv_t cd, unsigned char byte)
{
    char in = static_cast<char>(byte);
    char16_t out[2];
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    size_t outLeft = sizeof(out);
    // The call with null pointers returns the converter to its initial state, so the byte tried
    // before has no effect. errno is cleared because the constructor looks for EINVAL after an
    // empty result.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    errno = 0;
    // The buffer has four bytes: one UTF-16 unit leaves two, a surrogate pair none.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || outLeft != 2)
        return std::nullopt;
    return out[0];
}

// The Symbol font's Greek letters and the bullet; its other glyphs are left as they are.
char16_t SymbolChar(unsigned char byte)
{
    // Both strings are indexed by distance from the first letter, so their order and 26 entries
    // matter: 'D' is at index 3 and gives Δ.
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    if (byte >= 'A' && byte <= 'Z')
        return upper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return lower[byte - 'a'];
    if (byte == 0xB7)
        return u'\u2022';
    return byte;
}
} // namespace

CCodePage::CCodePage(int codePage)
{
    if (codePage == SYMBOL)
    {
        for (int b = 0; b < 256; ++b)
            m_table[b] = SymbolChar(static_cast<unsigned char>(b));
        return;
    }
    // Naming the byte order keeps iconv from putting a byte order mark before the text.
    iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
    if (cd == NO_ICONV)
        cd = iconv_open("UTF-16LE", "CP1252");
    if (IsDoubleByte(codePage) && cd != NO_ICONV)
    {
        m_iconv = cd;
        // A byte that iconv finds cut short on its own begins a character of two; UTF-8 has longer ones.
        for (int b = 0x80; b < 256 && codePage != 65001; ++b)
            m_leadBytes[b] = !ConvertByte(cd, static_cast<unsigned char>(b)) && errno == EINVAL;
        return;
    }
    // The lower half is taken as ASCII without asking iconv, so it decodes even when no converter
    // could be opened; the upper half is then all U+FFFD.
    for (int b = 0; b < 256; ++b)
    {
        m_table[b] = b < 0x80 ? char16_t(b) : u'\uFFFD';
        if (cd != NO_ICONV && b >= 0x80)
            m_table[b] = ConvertByte(cd, static_cast<unsigned char>(b)).value_or(u'\uFFFD');
    }
    if (cd != NO_ICONV)
        iconv_close(cd);
}

bool CCodePage::Exists(int codePage)
{
    if (codePage == SYMBOL)
        return true;
    const iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage).c_str());
    if (cd == NO_ICONV)
        return false;
    iconv_close(cd);
    return true;
}

CCodePage::~CCodePage()
{
    if (m_iconv)
        iconv_close(static_cast<iconv_t>(m_iconv));
}

void CCodePage::Decode(const char* bytes, std::size_t count, std::u16string& out)
{
    if (!m_iconv)
    {
        for (std::size_t i = 0; i < count; ++i)
            out += m_table[static_cast<unsigned char>(bytes[i])];
        return;
    }
    auto cd = static_cast<iconv_t>(m_iconv);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char* inPtr = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(count);
    char16_t buffer[256];
    while (inLeft > 0)
    {
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // What was converted before an error is appended first, so the replacement character lands
        // in its place: the UTF-8 bytes 41 FF 42 give A, U+FFFD, B. E2BIG only means the buffer is
        // full, and the loop goes on with the remaining input.
        out.append(buffer, (sizeof(buffer) - outLeft) / sizeof(char16_t));
        if (result == size_t(-1) && errno != E2BIG)
        {
            // A byte that starts no character of this page, or a sequence cut off at the end.
            out += u'\uFFFD';
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
}

int CCodePage::FromCharset(int charset)
{
    switch (charset)
    {
    case 0:
        return 1252;
    case 2:
        return SYMBOL;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
    case 255:
        return 437;
    // As a charset 0 selects 1252, but as a result 0 means no page was chosen, so a caller must
    // test for it before constructing a CCodePage.
    default:
        return 0;
    }
}
} // namespace quorvane
