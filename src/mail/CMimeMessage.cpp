/*
 * Composes a whole mail as text with CRLF line ends, offering a plain text and a calendar request
 * as two forms of the same content. Compose works from the inside out: attachments wrap that
 * content, its own Content-Type included, as the first part of an outer multipart/mixed. The
 * mail's header fields are put in front last, so the outermost Content-Type completes the header.
 */
#include "mail/CMimeMessage.h"

#include "messaging/Base64.h"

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
    // 100 encoded characters give lines of 76 and 24. The line end after the last one lets the
    // next boundary start its own line.
    for (std::size_t i = 0; i < encoded.size(); i += 76)
        lines += encoded.substr(i, 76) + "\r\n";
    return lines;
}

std::string Rfc5322Date(std::time_t moment)
{
    std::tm utc{};
    gmtime_r(&moment, &utc);
    // The names are spelled out because strftime would take them from the current locale. Moment 0
    // gives "Thu, 01 Jan 1970 00:00:00 +0000".
    static const char* const DAYS[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", DAYS[utc.tm_wday], utc.tm_mday,
                  MONTHS[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// A file name fit for a quoted parameter.
std::string SafeFileName(std::string name)
{
    // A quote would end the parameter and a line break the header field. The cast keeps UTF-8
    // bytes, which are negative where char is signed.
    std::erase_if(name, [](char c) { return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20; });
    return name;
}
} // namespace

std::string CMimeMessage::Compose() const
{
    // Base64 never holds "_", so a boundary cannot occur inside a part.
    const std::string id = messageId.substr(0, messageId.find('@'));
    // The two boundaries differ, so the end of the inner multipart is not taken for that of the
    // outer one.
    const std::string alternative = "=_quorvane_alt_" + id;
    const std::string mixed = "=_quorvane_mixed_" + id;
    // Mail readers show the last alternative they understand, so the calendar follows the plain
    // text.
    std::string content =
        "Content-Type: multipart/alternative; boundary=\"" + alternative + "\"\r\n\r\n" + "--" + alternative +
        "\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n" +
        Base64Lines(text) + "--" + alternative +
        "\r\nContent-Type: text/calendar; charset=UTF-8; method=REQUEST\r\nContent-Transfer-Encoding: "
        "base64\r\n\r\n" +
        Base64Lines(calendar) + "--" + alternative + "--\r\n";
    if (!attachments.empty())
    {
        std::string parts =
            "Content-Type: multipart/mixed; boundary=\"" + mixed + "\"\r\n\r\n--" + mixed + "\r\n" + content;
        for (const MailAttachment& attachment : attachments)
        {
            const std::string name = SafeFileName(attachment.name);
            // Discussions and agendas are RTF whatever their file is called.
            const char* type =
                attachment.bytes.starts_with("{\\rtf") ? "application/rtf" : "application/octet-stream";
            parts += "--" + mixed + "\r\nContent-Type: " + type + "; name=\"" + name +
                     "\"\r\nContent-Disposition: attachment; filename=\"" + name +
                     "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(attachment.bytes);
        }
        // The two hyphens after the boundary mark the end of the last part.
        content = parts + "--" + mixed + "--\r\n";
    }
    return AddressField("From", {from}) + AddressField("To", to) + HeaderField("Subject", subject) +
           HeaderField("Date", Rfc5322Date(date)) + HeaderField("Message-ID", "<" + messageId + ">") +
           "MIME-Version: 1.0\r\n" + content;
}
} // namespace quorvane
