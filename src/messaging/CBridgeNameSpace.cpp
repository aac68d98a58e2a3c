/*
 * Answers one late-bound call, which turns the folder path given at construction into a contacts
 * folder object.
 */
#include "messaging/CBridgeNameSpace.h"

#include "messaging/CContactsFolder.h"

namespace quorvane
{
namespace
{
// COutlookAutomation passes the same number, so the two constants have to change together.
constexpr std::int32_t CONTACTS_FOLDER = 10;
} // namespace

CBridgeNameSpace::CBridgeNameSpace(std::string contactsFolder)
{
    AddMethod("GetDefaultFolder",
              [contactsFolder = std::move(contactsFolder)](const std::vector<DispatchValue>& args,
                                                           DispatchValue& result)
              {
                  // The id must be a 32-bit integer in a single argument; no argument, two
                  // arguments or the text "10" end in the same exception status as an unknown id.
                  const auto* folder = args.size() == 1 ? std::get_if<std::int32_t>(&args[0]) : nullptr;
                  if (!folder || *folder != CONTACTS_FOLDER)
                      return DispatchStatus::Exception("Only the contacts folder is kept here.");
                  result = std::make_shared<CContactsFolder>(contactsFolder);
                  return DispatchStatus{};
              });
}
} // namespace quorvane
