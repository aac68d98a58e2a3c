/*
 * Turns the fields of a request mail into one string: the header fields, an empty line, then the
 * text, the calendar and the attachments between boundary lines. The boundary is built from the
 * part of messageId before the at sign, or from all of it when there is none, so messageId has to
 * be set before Compose is called. Compose changes no field, and the same fields give the same
 * mail.
 */
#include "messaging/CMimeMessage.h"

#include "messaging/Base64.h"
#include "messaging/MailHeader.h"

#include <ctime>

namespace quorvane
{
namespace
{
// Base64 in lines of 76 characters.
std::string Base64Lines(const std::string& bytes)
{
    const std::string encoded = Base64::Encode(bytes);
    std::string lines;
    // An encoded text of 100 characters gives lines of 76 and 24. The last line also ends in CRLF,
    // which puts the boundary that follows at the start of a line.
    for (std::size_t i = 0; i < encoded.size(); i += 76)
        lines += encoded.substr(i, 76) + "\r\n";
    return lines;
}

std::string Rfc5322Date(std::time_t moment)
{
    std::tm utc{};
    gmtime_r(&moment, &utc);
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The fixed English names keep the date independent of the locale, as mail headers require.
    // The time is UTC, hence the constant +0000; tm_year counts from 1900, so 125 becomes 2025.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", DAYS[utc.tm_wday], utc.tm_mday,
                  MONTHS[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// A file name fit for a quoted parameter.
std::string SafeFileName(std::string name)
{
    // A quote would end the parameter early, a backslash would escape the next character and a CR
    // or LF would break the header line. The name a"b.doc becomes ab.doc.
    std::erase_if(name, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    return name;
}
} // namespace

std::string CMimeMessage::Compose() const
{
    // Base64 never holds "_", so the boundary cannot occur inside a part.
    const std::string boundary = "=_quorvane_" + messageId.substr(0, messageId.find('@'));
    std::string to_list;
    for (const std::string& address : to)
        to_list += (to_list.empty() ? "" : ", ") + address;
    std::string mail = HeaderField("From", from) + HeaderField("To", to_list) +
                       HeaderField("Subject", subject) + HeaderField("Date", Rfc5322Date(date)) +
                       HeaderField("Message-ID", "<" + messageId + ">") + "MIME-Version: 1.0\r\n" +
                       "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n" + "\r\n";
    mail += "--" + boundary +
            "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
            Base64Lines(text);
    // The method parameter has to agree with the METHOD property inside the calendar text; mail
    // clients use it to recognise a scheduling request.
    mail += "--" + boundary +
            "\r\nContent-Type: text/calendar; charset=UTF-8; method=REQUEST\r\nContent-Transfer-Encoding: "
            "base64\r\n\r\n" +
            Base64Lines(calendar);
    for (const MailAttachment& attachment : attachments)
    {
        const std::string name = SafeFileName(attachment.name);
        mail += "--" + boundary + "\r\nContent-Type: application/msword; name=\"" + name +
                "\"\r\nContent-Disposition: attachment; filename=\"" + name +
                "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(attachment.bytes);
    }
    // The two hyphens after the boundary mark the end of the last part.
    return mail + "--" + boundary + "--\r\n";
}
} // namespace quorvane
