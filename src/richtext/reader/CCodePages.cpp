#include "richtext/reader/CCodePages.h"

namespace quorvane
{
QString CCodePages::Take(int codePage)
{
    std::unique_ptr<CCodePage>& page = m_pages[codePage];
    if (!page)
        page = std::make_unique<CCodePage>(codePage);
    QString text;
    page->Decode(m_bytes.constData(), m_bytes.size(), text);
    m_bytes.clear();
    return text;
}
} // namespace quorvane
