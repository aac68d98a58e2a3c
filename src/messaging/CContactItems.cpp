/*
 * Runs a contacts search as a cursor: Find stores the matching cards in m_found and rewinds
 * m_next, and Next hands them out one at a time for both Find and FindNext. A FindNext before the
 * first Find answers an empty value.
 */
#include "messaging/CContactItems.h"

#include "messaging/CContactFilter.h"
#include "messaging/CContactItem.h"
#include "messaging/CVCardIndex.h"

namespace quorvane
{
CContactItems::CContactItems(std::string folder) : m_index(CVCardIndex::ForFolder(folder))
{
    AddMethod("Find",
              [this](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  const auto* text = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
                  if (!text)
                      return DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
                  // Parsed before anything is cleared, so a filter that fails leaves the previous
                  // search and its position intact.
                  const ResultOf<CContactFilter> filter = CContactFilter::Parse(*text);
                  if (!filter)
                      return DispatchStatus::Exception(filter.GetFailure().text);
                  m_found.clear();
                  m_next = 0;
                  // The matches are positions in Cards(), so the refresh comes before them; the
                  // cards are then copied, and FindNext no longer depends on the index.
                  m_index->Refresh();
                  for (const std::size_t found : filter.Value().Find(*m_index))
                      m_found.push_back(m_index->Cards()[found]);
                  result = Next();
                  return DispatchStatus{};
              });
    AddMethod("FindNext",
              [this](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  if (!args.empty())
                      return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
                  result = Next();
                  return DispatchStatus{};
              });
}

// With two cards found, Find answers the first and leaves m_next at 1, FindNext answers the
// second, and further calls give an empty value.
DispatchValue CContactItems::Next()
{
    if (m_next >= m_found.size())
        return std::monostate{};
    return std::make_shared<CContactItem>(m_found[m_next++]);
}
} // namespace quorvane
