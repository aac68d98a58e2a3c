#pragma once

#include "messaging/CDispatchObject.h"
#include "messaging/ContactCard.h"

namespace quorvane
{
// One card of the contacts folder, read through the contact item's property names.
class CContactItem : public CDispatchObject
{
public:
    explicit CContactItem(ContactCard card);

    // Every property a contact item answers.
    static const std::vector<std::string>& PropertyNames();

private:
    ContactCard m_card;
};
} // namespace quorvane
