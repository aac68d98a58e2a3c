/*
 * The entry object of the messaging bridge: callers reach a namespace or a new request item
 * through its two registered methods. The configuration is moved once into a shared constant
 * object, from which the namespace gets its contacts folder and which every item receives as a
 * whole.
 */
#include "messaging/CBridgeApplication.h"

#include "messaging/CBridgeNameSpace.h"
#include "messaging/CRequestItem.h"

namespace quorvane
{
namespace
{
constexpr std::int32_t TASK_ITEM = 3;
constexpr std::int32_t APPOINTMENT_ITEM = 1;
} // namespace

CBridgeApplication::CBridgeApplication(CMessagingConfig config)
    : m_config(std::make_shared<const CMessagingConfig>(std::move(config)))
{
    // The handler uses this, so it must not be called after the application is gone.
    AddMethod("GetNameSpace",
              [this](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  // The count is tested first, so args[0] is never touched in an empty list.
                  const auto* name = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
                  if (!name || *name != "MAPI")
                      return DispatchStatus::Exception("Only the MAPI namespace is known.");
                  result = std::make_shared<CBridgeNameSpace>(m_config->contactsFolder);
                  return DispatchStatus{};
              });
    AddMethod("CreateItem",
              [this](const std::vector<DispatchValue>& args, DispatchValue& result)
              {
                  // The argument must hold exactly a 32-bit integer: 3 makes a task and 1 a
                  // meeting.
                  const auto* kind = args.size() == 1 ? std::get_if<std::int32_t>(&args[0]) : nullptr;
                  if (!kind || (*kind != TASK_ITEM && *kind != APPOINTMENT_ITEM))
                      return DispatchStatus::Exception("Only task and appointment items can be created.");
                  result = std::make_shared<CRequestItem>(*kind == TASK_ITEM ? CalendarRequest::Kind::Task
                                                                             : CalendarRequest::Kind::Meeting,
                                                          m_config);
                  return DispatchStatus{};
              });
}

std::shared_ptr<IDispatchObject> CBridgeApplication::Start(const CMessagingConfig& config)
{
    return std::make_shared<CBridgeApplication>(config);
}
} // namespace quorvane
