/*
 * Gives a contact card a late-bound face: the constructor registers one property per name in
 * PropertyNames, and a read fetches that field from the item's own copy of the card.
 */
#include "messaging/CContactItem.h"

namespace quorvane
{
CContactItem::CContactItem(ContactCard card) : m_card(std::move(card))
{
    // The getters keep this and read m_card when called, so a copied member table would still read
    // the original's card. No put is given, so a write ends in DISPATCH_E_MEMBER_NOT_FOUND.
    for (const std::string& name : PropertyNames())
        AddProperty(name, [this, name]() -> DispatchValue { return m_card.Get(name); });
}

// Each name is both what a client asks for and the key passed to ContactCard::Get, so the two have
// to agree.
const std::vector<std::string>& CContactItem::PropertyNames()
{
    static const std::vector<std::string> NAMES = {"FullName",
                                                   "FirstName",
                                                   "LastName",
                                                   "Email1Address",
                                                   "Email2Address",
                                                   "Email3Address",
                                                   "BusinessTelephoneNumber",
                                                   "Business2TelephoneNumber",
                                                   "MobileTelephoneNumber",
                                                   "CarTelephoneNumber",
                                                   "PagerNumber",
                                                   "BusinessFaxNumber",
                                                   "HomeTelephoneNumber",
                                                   "Home2TelephoneNumber",
                                                   "HomeFaxNumber"};
    return NAMES;
}
} // namespace quorvane
