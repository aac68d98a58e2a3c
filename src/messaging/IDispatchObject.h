#pragma once

#include "messaging/DispatchValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane
{
// How a member is called.
enum class CallKind : std::uint16_t
{
    Method = 1,
    PropertyGet = 2,
    PropertyPut = 4
};

// Failure codes of a late-bound call.
inline constexpr std::uint32_t DISPATCH_OK = 0;
inline constexpr std::uint32_t DISPATCH_E_MEMBER_NOT_FOUND = 0x80020003;
inline constexpr std::uint32_t DISPATCH_E_TYPE_MISMATCH = 0x80020005;
inline constexpr std::uint32_t DISPATCH_E_EXCEPTION = 0x80020009;
inline constexpr std::uint32_t DISPATCH_E_BAD_PARAM_COUNT = 0x8002000E;

// What a call reports: its code and, when the object raised an exception, the exception's description and
// code.
struct DispatchStatus
{
    std::uint32_t code = DISPATCH_OK;
    std::string description{};
    std::int32_t exceptionCode = 0;

    bool Ok() const { return code == DISPATCH_OK; }
    static DispatchStatus Exception(std::string text, std::int32_t exceptionCode = 0)
    {
        return {DISPATCH_E_EXCEPTION, std::move(text), exceptionCode};
    }
};

// An object whose members are looked up by name at run time and invoked with positional arguments.
class IDispatchObject
{
public:
    virtual ~IDispatchObject() = default;

    // The member's number, or nothing when the object has no member of that name.
    virtual std::optional<int> GetIdOfName(const std::string& name) const = 0;
    virtual DispatchStatus Invoke(int member, CallKind kind, const std::vector<DispatchValue>& args,
                                  DispatchValue& result) = 0;
};
} // namespace quorvane
