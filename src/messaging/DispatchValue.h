#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <variant>

namespace quorvane
{
class IDispatchObject;

// A moment handed to a late-bound call: calendar time in seconds, read as local time by the receiver.
struct DispatchDate
{
    std::time_t seconds = 0;

    bool operator==(const DispatchDate&) const = default;
};

// The value of one positional argument or of a call's result: nothing, a 32-bit integer, a date, a text
// or an object.
using DispatchValue =
    std::variant<std::monostate, std::int32_t, DispatchDate, std::string, std::shared_ptr<IDispatchObject>>;

// The object a value holds, or none.
inline std::shared_ptr<IDispatchObject> ObjectOf(const DispatchValue& value)
{
    const auto* object = std::get_if<std::shared_ptr<IDispatchObject>>(&value);
    return object ? *object : nullptr;
}
} // namespace quorvane
