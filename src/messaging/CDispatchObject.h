#pragma once

#include "messaging/IDispatchObject.h"

#include <functional>
#include <string>
#include <vector>

namespace quorvane
{
// An object of the calendar bridge: a table of named members, each with what a method call, a property
// read and a property write do. Names are matched without regard to case, as automation clients expect.
class CDispatchObject : public IDispatchObject
{
public:
    using Handler =
        std::function<DispatchStatus(const std::vector<DispatchValue>& args, DispatchValue& result)>;

    std::optional<int> GetIdOfName(const std::string& name) const override;
    DispatchStatus Invoke(int member, CallKind kind, const std::vector<DispatchValue>& args,
                          DispatchValue& result) override;

protected:
    void AddMethod(std::string name, Handler method);
    // A property read answers the value; a write takes exactly one argument.
    void AddProperty(std::string name, std::function<DispatchValue()> get,
                     std::function<DispatchStatus(const DispatchValue&)> put = {});

private:
    struct Member
    {
        std::string name;
        Handler method;
        Handler get;
        Handler put;
    };
    std::vector<Member> m_members;
};
} // namespace quorvane
