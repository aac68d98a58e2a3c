#pragma once

#include <map>
#include <string>

namespace quorvane
{
// One person of the contacts folder: values by the contact item's property names ("FullName",
// "FirstName", "LastName", "Email1Address", "BusinessTelephoneNumber", ...). A missing property reads as
// the empty text.
struct ContactCard
{
    std::map<std::string, std::string> properties;

    std::string Get(const std::string& name) const
    {
        const auto found = properties.find(name);
        return found == properties.end() ? std::string() : found->second;
    }
};
} // namespace quorvane
