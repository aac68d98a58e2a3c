/*
 * Answers Items with a new CContactItems for the folder path on each call, so two callers have
 * separate results and search positions.
 */
#include "messaging/CContactsFolder.h"

#include "messaging/CContactItems.h"

namespace quorvane
{
CContactsFolder::CContactsFolder(std::string folder)
{
    AddMethod("Items",
              [folder = std::move(folder)](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  if (!args.empty())
                      return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
                  result = std::make_shared<CContactItems>(folder);
                  return DispatchStatus{};
              });
}
} // namespace quorvane
