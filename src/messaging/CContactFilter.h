#pragma once

#include "messaging/ContactCard.h"
#include "model/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorvane
{
// A contacts filter as the contacts chooser writes it: one or more comparisons [Property] = "text"
// joined by "or", e.g. [LastName] = "smith" or [FirstName] = "smith" or [FullName] = "smith". A card
// matches when any compared property equals its text without regard to case.
class CContactFilter
{
public:
    static ResultOf<CContactFilter> Parse(std::string_view filter);

    bool Matches(const ContactCard& card) const;

private:
    struct Comparison
    {
        std::string property;
        std::string text;
    };
    std::vector<Comparison> m_comparisons;
};
} // namespace quorvane
