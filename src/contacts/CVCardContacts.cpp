/*
 * Answers a contact filter with copies of the matching cards; the filter is parsed before the
 * index is refreshed, so a malformed one costs no scan, and positions are used before another
 * refresh can shift them.
 */
#include "contacts/CVCardContacts.h"

#include "contacts/CContactFilter.h"
#include "contacts/CVCardIndex.h"

namespace quorvane
{
CVCardContacts::CVCardContacts(const std::string& folder) : m_index(CVCardIndex::ForFolder(folder)) {}

ResultOf<std::vector<ContactCard>> CVCardContacts::Find(std::string_view filter)
{
    const ResultOf<CContactFilter> parsed = CContactFilter::Parse(filter);
    if (!parsed)
        return parsed.GetFailure();
    m_index->Refresh();
    std::vector<ContactCard> found;
    for (const std::size_t position : parsed.Value().Find(*m_index))
        found.push_back(m_index->Cards()[position]);
    return found;
}
} // namespace quorvane
