#include "messaging/CRecipients.h"

namespace quorvane
{
CRecipients::CRecipients(std::shared_ptr<CalendarRequest> request)
{
    AddMethod("Add",
              [request = std::move(request)](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  const auto* text = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
                  if (!text)
                      return DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
                  request->recipients.push_back(*text);
                  // The recipient itself offers nothing further.
                  result = std::make_shared<CDispatchObject>();
                  return DispatchStatus{};
              });
}
} // namespace quorvane
