/*
 * Offers a single method, Add, that reads a file and appends its name and bytes to the calendar
 * request. The request is shared with whoever created this object, so an added attachment shows up
 * there directly. Each failed check returns before the append and leaves the request unchanged.
 */
#include "messaging/CAttachments.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace quorvane
{
CAttachments::CAttachments(std::shared_ptr<CalendarRequest> request)
{
    // The handler holds its own reference, which keeps the request alive as long as the handler
    // exists.
    AddMethod("Add",
              [request = std::move(request)](const std::vector<DispatchValue>& args, DispatchValue&)
              {
                  if (args.size() != 4)
                      return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
                  // get_if gives null when the argument holds another type, which becomes a type
                  // mismatch.
                  const auto* path = std::get_if<std::string>(&args[0]);
                  const auto* name = std::get_if<std::string>(&args[3]);
                  if (!path || !name)
                      return DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
                  std::error_code error;
                  const std::uintmax_t size = std::filesystem::file_size(*path, error);
                  if (error || size > MAX_SIZE)
                      return DispatchStatus::Exception("The attachment " + *path + " cannot be read.");
                  std::ifstream file(*path, std::ios::binary);
                  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
                  if (file.bad())
                      return DispatchStatus::Exception("The attachment " + *path + " cannot be read.");
                  request->attachments.push_back({*name, std::move(bytes)});
                  return DispatchStatus{};
              });
}
} // namespace quorvane
