/*
 * Collects raw bytes and decodes them together in the code page named when they are taken,
 * creating page tables on first use.
 */
#include "richtext/reader/CCodePages.h"

namespace quorvane
{
namespace
{
constexpr int FALLBACK = 1252;
} // namespace

QString CCodePages::Take(int codePage)
{
    std::u16string text;
    Page(codePage).Decode(m_bytes.constData(), static_cast<std::size_t>(m_bytes.size()), text);
    m_bytes.clear();
    return QString::fromStdU16String(text);
}

bool CCodePages::WaitsForTrailByte(int codePage)
{
    const CCodePage& page = Page(codePage);
    qsizetype i = 0;
    // With page 932 and the bytes 41 82, i goes to 1 and then 3, past the size of 2: a trail byte
    // is due.
    while (i < m_bytes.size())
        i += page.IsLeadByte(static_cast<unsigned char>(m_bytes[i])) ? 2 : 1;
    return i > m_bytes.size();
}

CCodePage& CCodePages::Page(int codePage)
{
    if (const auto found = m_pages.find(codePage); found != m_pages.end())
        return *found->second;
    CCodePage* page = nullptr;
    // The fallback itself skips this check, so the recursion goes one level deep at most.
    if (codePage != FALLBACK && !CCodePage::Exists(codePage))
        page = &Page(FALLBACK);
    else
        page = m_made.emplace(codePage, std::make_unique<CCodePage>(codePage)).first->second.get();
    m_pages.emplace(codePage, page);
    return *page;
}
} // namespace quorvane
