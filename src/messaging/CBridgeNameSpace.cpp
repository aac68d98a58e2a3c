#include "messaging/CBridgeNameSpace.h"

#include "messaging/CContactItems.h"

namespace quorvane
{
namespace
{
constexpr std::int32_t CONTACTS_FOLDER = 10;

// The contacts folder: its Items are the cards of the vCard folder.
class CContactsFolder : public CDispatchObject
{
public:
    explicit CContactsFolder(std::string folder)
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
};
} // namespace

CBridgeNameSpace::CBridgeNameSpace(std::string contactsFolder)
{
    AddMethod("GetDefaultFolder",
              [contactsFolder = std::move(contactsFolder)](const std::vector<DispatchValue>& args,
                                                           DispatchValue& result)
              {
                  const auto* folder = args.size() == 1 ? std::get_if<std::int32_t>(&args[0]) : nullptr;
                  if (!folder || *folder != CONTACTS_FOLDER)
                      return DispatchStatus::Exception("Only the contacts folder is kept here.");
                  result = std::make_shared<CContactsFolder>(contactsFolder);
                  return DispatchStatus{};
              });
}
} // namespace quorvane
