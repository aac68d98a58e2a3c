#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <string>

namespace quorvane
{
// Decodes the bytes of one Windows code page (as RTF names them) into UTF-16. Single-byte pages are decoded
// through a table built once; double-byte pages (Japanese, Chinese, Korean) go through iconv byte sequence by
// byte sequence.
class CCodePage
{
public:
    // 42 is the Symbol font's own encoding; an unknown page is read as 1252.
    explicit CCodePage(int codePage);
    ~CCodePage();
    CCodePage(const CCodePage&) = delete;
    CCodePage& operator=(const CCodePage&) = delete;

    // Appends the decoded bytes to out; a byte that starts no character gives U+FFFD.
    void Decode(const char* bytes, std::size_t count, std::u16string& out);
    // Whether the byte begins a character of two bytes; never in a single-byte page or in UTF-8.
    bool IsLeadByte(unsigned char byte) const { return m_leadBytes[byte]; }

    static constexpr int SYMBOL = 42;
    // Whether the page is one that this class decodes as itself, not as 1252.
    static bool Exists(int codePage);
    // The code page that an RTF \fcharset value selects; 0 when the charset leaves it to the document.
    static int FromCharset(int charset);

private:
    void* m_iconv = nullptr; // iconv_t of a double-byte page, else null
    std::array<char16_t, 256> m_table{};
    std::bitset<256> m_leadBytes;
};
} // namespace quorvane
