#pragma once

#include "document/SettingNames.h"

namespace quorvane
{
// The settings of the calendar bridge, the contacts and the mail hand-off. Empty texts stand for the
// defaults found at run time (the mail set-up, the XDG folders).
namespace Settings
{
// The address requests come from; empty: the "from" address of the mail set-up.
inline constexpr TextSetting ORGANIZER{SECTION_SETTINGS, "Organizer", ""};
// 1: requests go out through the sendmail program at once; 0: they are kept in the outbox.
inline constexpr IntSetting DIRECT_SENDING{SECTION_SETTINGS, "DirectSending", 0};
inline constexpr TextSetting SENDMAIL_PROGRAM{SECTION_SETTINGS, "SendmailProgram", "/usr/sbin/sendmail"};
// Seconds the sendmail program may take to hand a request over before sending is given up.
inline constexpr IntSetting SEND_TIMEOUT{SECTION_SETTINGS, "SendTimeout", 60};
// A folder of vCard files; empty: "contacts" under the XDG data folder.
inline constexpr TextSetting CONTACTS_FOLDER{SECTION_SETTINGS, "ContactsFolder", ""};
// Empty: "quorvane/outbox" under the XDG data folder.
inline constexpr TextSetting OUTBOX_FOLDER{SECTION_SETTINGS, "OutboxFolder", ""};
// The directory searched by the address book, e.g. ldap://localhost:389; empty: none.
inline constexpr TextSetting LDAP_URI{SECTION_SETTINGS, "LdapUri", ""};
inline constexpr TextSetting LDAP_BASE{SECTION_SETTINGS, "LdapBase", ""};
} // namespace Settings
} // namespace quorvane
