#include "messaging/CRequestItem.h"

#include "messaging/CAttachments.h"
#include "messaging/COutbox.h"
#include "messaging/CRecipients.h"
#include "messaging/CRequestMessage.h"
#include "messaging/CSendmail.h"
#include "messaging/CalendarTime.h"
#include "model/Clock.h"

namespace quorvane
{
namespace
{
template <class T> std::function<DispatchStatus(const DispatchValue&)> Setter(T& field)
{
    return [&field](const DispatchValue& value)
    {
        const T* typed = std::get_if<T>(&value);
        if (!typed)
            return DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
        field = *typed;
        return DispatchStatus{};
    };
}

std::function<DispatchStatus(const DispatchValue&)> DateSetter(std::time_t& field)
{
    return [&field](const DispatchValue& value)
    {
        const DispatchDate* date = std::get_if<DispatchDate>(&value);
        if (!date)
            return DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
        field = date->seconds;
        return DispatchStatus{};
    };
}

DispatchStatus Raise(const Failure& failure)
{
    return DispatchStatus::Exception(failure.Message());
}
} // namespace

CRequestItem::CRequestItem(CalendarRequest::Kind kind, std::shared_ptr<const CMessagingConfig> config)
    : m_request(std::make_shared<CalendarRequest>()), m_config(std::move(config))
{
    CalendarRequest& request = *m_request;
    request.kind = kind;
    AddProperty(
        "Subject", [&request]() -> DispatchValue { return request.subject; }, Setter(request.subject));
    AddProperty(
        "Body", [&request]() -> DispatchValue { return request.body; }, Setter(request.body));
    AddProperty(
        "UID", [&request]() -> DispatchValue { return request.uid; }, Setter(request.uid));
    AddProperty(
        "Sequence", [&request]() -> DispatchValue { return request.sequence; }, Setter(request.sequence));
    const auto added = [](const std::vector<DispatchValue>& args, DispatchValue& result, DispatchValue object)
    {
        if (!args.empty())
            return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
        result = std::move(object);
        return DispatchStatus{};
    };
    AddMethod("Recipients", [this, added](const std::vector<DispatchValue>& args, DispatchValue& result)
              { return added(args, result, std::make_shared<CRecipients>(m_request)); });
    AddMethod("Attachments", [this, added](const std::vector<DispatchValue>& args, DispatchValue& result)
              { return added(args, result, std::make_shared<CAttachments>(m_request)); });
    AddMethod("Send", [this](const std::vector<DispatchValue>& args, DispatchValue&)
              { return args.empty() ? Send() : DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT}; });
    if (kind == CalendarRequest::Kind::Task)
    {
        // Assigning is what every task made here is for: the request goes to its recipients.
        AddMethod("Assign",
                  [](const std::vector<DispatchValue>&, DispatchValue&) { return DispatchStatus{}; });
        AddProperty(
            "DueDate", [&request]() -> DispatchValue { return DispatchDate{request.due}; },
            DateSetter(request.due));
        AddMethod("Save", [this](const std::vector<DispatchValue>& args, DispatchValue&)
                  { return args.empty() ? Save() : DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT}; });
        return;
    }
    AddProperty(
        "MeetingStatus", []() -> DispatchValue { return std::int32_t{1}; },
        [](const DispatchValue& value)
        {
            return std::holds_alternative<std::int32_t>(value) ? DispatchStatus{}
                                                               : DispatchStatus{DISPATCH_E_TYPE_MISMATCH};
        });
    AddProperty(
        "Location", [&request]() -> DispatchValue { return request.location; }, Setter(request.location));
    AddProperty(
        "Start", [&request]() -> DispatchValue { return DispatchDate{request.start}; },
        DateSetter(request.start));
    AddProperty(
        "Duration", [&request]() -> DispatchValue { return request.durationMinutes; },
        Setter(request.durationMinutes));
}

DispatchStatus CRequestItem::Send()
{
    const ResultOf<RequestFiles> files =
        CRequestMessage::Build(*m_request, *m_config, ToCalendarTime(Clock::Now()));
    if (!files)
        return Raise(files.GetFailure());
    if (!m_config->directSending)
    {
        if (m_request->kind == CalendarRequest::Kind::Task)
            return DispatchStatus::Exception("Direct sending is off: the task request is kept in the outbox.",
                                             SEND_DEFERRED);
        return Save();
    }
    const Result sent = CSendmail::Submit(m_config->sendmailProgram, files.Value().mail,
                                          m_config->sendTimeoutSeconds, m_config->sendingProgress.get());
    return sent ? DispatchStatus{} : Raise(sent.GetFailure());
}

DispatchStatus CRequestItem::Save()
{
    const ResultOf<RequestFiles> files =
        CRequestMessage::Build(*m_request, *m_config, ToCalendarTime(Clock::Now()));
    if (!files)
        return Raise(files.GetFailure());
    const bool task = m_request->kind == CalendarRequest::Kind::Task;
    const ResultOf<std::string> saved =
        COutbox(m_config->outboxFolder).Save(task ? "task" : "invite", files.Value());
    if (!saved)
        return Raise(saved.GetFailure());
    if (m_config->savedToOutbox)
        m_config->savedToOutbox(saved.Value());
    return {};
}
} // namespace quorvane
