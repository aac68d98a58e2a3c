/*
 * Keeps a table of named handlers and serves late-bound calls from it. A derived class fills the
 * table through AddMethod and AddProperty; a client asks GetIdOfName for a member's number and
 * passes it to Invoke, which picks the handler for the kind of call. The number is the position in
 * m_members, and members are only appended, so a number stays valid while the object lives.
 */
#include "messaging/CDispatchObject.h"

#include <algorithm>
#include <cctype>

namespace quorvane
{
namespace
{
bool SameName(const std::string& a, const std::string& b)
{
    return std::ranges::equal(a, b,
                              [](char x, char y) {
                                  // The casts are needed because tolower is undefined for negative
                                  // values other than EOF, which a plain char above 0x7F can be.
                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                         std::tolower(static_cast<unsigned char>(y));
                              });
}
} // namespace

std::optional<int> CDispatchObject::GetIdOfName(const std::string& name) const
{
    // The first match wins, so a second member whose name differs only in case could not be
    // reached by name.
    for (std::size_t i = 0; i < m_members.size(); ++i)
        if (SameName(m_members[i].name, name))
            return static_cast<int>(i);
    return std::nullopt;
}

DispatchStatus CDispatchObject::Invoke(int member, CallKind kind, const std::vector<DispatchValue>& args,
                                       DispatchValue& result)
{
    if (member < 0 || static_cast<std::size_t>(member) >= m_members.size())
        return {DISPATCH_E_MEMBER_NOT_FOUND};
    const Member& entry = m_members[static_cast<std::size_t>(member)];
    const Handler& handler = kind == CallKind::Method        ? entry.method
                             : kind == CallKind::PropertyGet ? entry.get
                                                             : entry.put;
    // An empty handler means that the member does not support this kind of call, such as a write
    // to a property added without put.
    if (!handler)
        return {DISPATCH_E_MEMBER_NOT_FOUND};
    // Cleared first, so a handler that sets no result does not leave the caller an old value.
    result = std::monostate{};
    return handler(args, result);
}

void CDispatchObject::AddMethod(std::string name, Handler method)
{
    m_members.push_back({std::move(name), std::move(method), {}, {}});
}

void CDispatchObject::AddProperty(std::string name, std::function<DispatchValue()> get,
                                  std::function<DispatchStatus(const DispatchValue&)> put)
{
    Member member{std::move(name), {}, {}, {}};
    member.get = [get = std::move(get)](const std::vector<DispatchValue>& args, DispatchValue& result)
    {
        if (!args.empty())
            return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
        result = get();
        return DispatchStatus{};
    };
    if (put)
        member.put = [put = std::move(put)](const std::vector<DispatchValue>& args, DispatchValue&)
        {
            if (args.size() != 1)
                return DispatchStatus{DISPATCH_E_BAD_PARAM_COUNT};
            return put(args.front());
        };
    m_members.push_back(std::move(member));
}
} // namespace quorvane
