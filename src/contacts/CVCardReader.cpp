#include "contacts/CVCardReader.h"

#include "messaging/Utf8Text.h"
#include "model/Utf16.h"

#include <iconv.h>
#include <langinfo.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace quorvane
{
namespace
{
std::string Upper(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

struct Line
{
    std::string name;                    // upper case, group removed
    std::vector<std::string> parameters; // upper case NAME=VALUE or bare values (2.1)
    std::string value;
};

// Calls take with every logical line: physical lines end at LF, CR LF or a lone CR (old Mac exports); a
// line starting with a blank or a tab continues the one before. A QUOTED-PRINTABLE value ending in "="
// continues on the next line as well (2.1 soft line breaks). One line is held at a time, so a large file
// costs no more than its own bytes.
template <class Take> void ForEachLine(std::string_view text, Take take)
{
    std::string logical;
    bool started = false;
    bool quotedPrintable = false; // the logical line's parameters ask for QUOTED-PRINTABLE
    std::size_t start = 0;
    while (start < text.size())
    {
        // memchr keeps this fast on the long base64 lines of photos.
        const char* const from = text.data() + start;
        const auto* newline = static_cast<const char*>(std::memchr(from, '\n', text.size() - start));
        const std::size_t lineFeed = newline ? static_cast<std::size_t>(newline - text.data()) : text.size();
        const auto* carriage = static_cast<const char*>(std::memchr(from, '\r', lineFeed - start));
        const std::size_t end = carriage ? static_cast<std::size_t>(carriage - text.data()) : lineFeed;
        const std::string_view line = text.substr(start, end - start);
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        if (started && !line.empty() && (line.front() == ' ' || line.front() == '\t'))
            logical.append(line.substr(1));
        else if (started && quotedPrintable && !logical.empty() && logical.back() == '=')
        {
            logical.pop_back();
            logical.append(line);
        }
        else
        {
            if (started)
                take(logical);
            logical.assign(line);
            started = true;
            const std::size_t colon = logical.find(':');
            quotedPrintable = colon != std::string::npos &&
                              Upper(std::string_view(logical).substr(0, colon)).find("QUOTED-PRINTABLE") !=
                                  std::string::npos;
        }
    }
    if (started)
        take(logical);
}

// Splits at separator outside double quotes.
std::vector<std::string> SplitOutsideQuotes(std::string_view text, char separator)
{
    std::vector<std::string> parts(1);
    bool quoted = false;
    for (char c : text)
    {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

std::optional<Line> ParseLine(const std::string& text)
{
    // The colon that ends the name and parameters is the first one outside quotes.
    bool quoted = false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < text.size() && colon == std::string::npos; ++i)
    {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted)
            colon = i;
    }
    if (colon == std::string::npos)
        return std::nullopt;
    std::vector<std::string> head = SplitOutsideQuotes(std::string_view(text).substr(0, colon), ';');
    Line line;
    line.name = Upper(head.front());
    if (const std::size_t dot = line.name.rfind('.'); dot != std::string::npos)
        line.name.erase(0, dot + 1);
    for (std::size_t i = 1; i < head.size(); ++i)
    {
        std::string parameter = head[i];
        std::erase(parameter, '"');
        line.parameters.push_back(Upper(parameter));
    }
    line.value = text.substr(colon + 1);
    return line;
}

// The parameter's values (TYPE=WORK,VOICE gives WORK and VOICE); bare 2.1 values count as TYPE.
std::set<std::string> Values(const Line& line, const std::string& name)
{
    std::set<std::string> values;
    for (const std::string& parameter : line.parameters)
    {
        const std::size_t equals = parameter.find('=');
        const std::string key = equals == std::string::npos ? "TYPE" : parameter.substr(0, equals);
        if (key != name)
            continue;
        for (const std::string& value :
             SplitOutsideQuotes(equals == std::string::npos ? parameter : parameter.substr(equals + 1), ','))
            values.insert(value);
    }
    return values;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

std::string DecodeQuotedPrintable(std::string_view text)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '=' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0)
        {
            result += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        }
        else
            result += text[i];
    }
    return result;
}

// Windows-1252 (a superset of the printable Latin-1) to UTF-8; its five unassigned bytes stay the C1
// controls that Latin-1 gives them.
std::string Windows1252ToUtf8(std::string_view text)
{
    static constexpr char16_t HIGH[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string result;
    result.reserve(text.size());
    for (unsigned char c : text)
        Utf16::AppendUtf8(result, c >= 0x80 && c < 0xA0 ? HIGH[c - 0x80] : c);
    return result;
}

// The text converted from the named character set, or nothing when iconv does not know it or the text
// is not in it.
std::optional<std::string> FromCharset(std::string_view text, const std::string& charset)
{
    const iconv_t converter = iconv_open("UTF-8", charset.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string input(text);
    std::string result(text.size() * 4 + 4, '\0');
    char* in = input.data();
    std::size_t inLeft = input.size();
    char* out = result.data();
    std::size_t outLeft = result.size();
    const std::size_t converted = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (converted == static_cast<std::size_t>(-1))
        return std::nullopt;
    result.resize(result.size() - outLeft);
    return result;
}

// Bytes that are not UTF-8 (vCard 2.1 without a CHARSET, or a card that names the wrong one): read in the
// user's locale when that is a legacy 8-bit one, else as Windows-1252, what such exports mostly are.
std::string LegacyToUtf8(std::string_view text)
{
    const std::string codeset = nl_langinfo(CODESET);
    if (codeset != "UTF-8" && codeset != "ANSI_X3.4-1968")
        if (std::optional<std::string> converted = FromCharset(text, codeset);
            converted && IsValidUtf8(*converted))
            return *converted;
    return Windows1252ToUtf8(text);
}

// Removes the escapes of a text value and splits it at unescaped separators (";" for N, nothing else).
std::vector<std::string> Unescape(std::string_view text, char separator)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '\\' && i + 1 < text.size())
        {
            const char next = text[++i];
            parts.back() += next == 'n' || next == 'N' ? '\n' : next;
        }
        else if (separator != 0 && text[i] == separator)
            parts.emplace_back();
        else
            parts.back() += text[i];
    }
    return parts;
}

std::string DecodedValue(const Line& line)
{
    std::string value = line.value;
    if (Values(line, "ENCODING").contains("QUOTED-PRINTABLE"))
        value = DecodeQuotedPrintable(value);
    const std::set<std::string> charset = Values(line, "CHARSET");
    if (!charset.empty() && !charset.contains("UTF-8"))
    {
        const std::string& name = *charset.begin();
        if (name == "ISO-8859-1" || name == "WINDOWS-1252" || name == "LATIN1" || name == "CP1252")
            value = Windows1252ToUtf8(value);
        else if (std::optional<std::string> converted = FromCharset(value, name))
            value = std::move(*converted);
    }
    if (!IsValidUtf8(value))
        value = LegacyToUtf8(value);
    return value;
}

// The first free property of the list.
void PutFirstFree(ContactCard& card, std::initializer_list<const char*> names, const std::string& value)
{
    for (const char* name : names)
        if (card.properties.emplace(name, value).second)
            return;
}

void AddTelephone(ContactCard& card, const Line& line, std::string value)
{
    if (value.starts_with("tel:"))
        value.erase(0, 4);
    const std::set<std::string> types = Values(line, "TYPE");
    const bool work = types.contains("WORK");
    if (types.contains("FAX"))
        PutFirstFree(card, {work ? "BusinessFaxNumber" : "HomeFaxNumber"}, value);
    else if (types.contains("CELL"))
        PutFirstFree(card, {"MobileTelephoneNumber"}, value);
    else if (types.contains("CAR"))
        PutFirstFree(card, {"CarTelephoneNumber"}, value);
    else if (types.contains("PAGER"))
        PutFirstFree(card, {"PagerNumber"}, value);
    else if (work)
        PutFirstFree(card, {"BusinessTelephoneNumber", "Business2TelephoneNumber"}, value);
    else
        PutFirstFree(card, {"HomeTelephoneNumber", "Home2TelephoneNumber"}, value);
}

// One card's lines (between BEGIN and END) into a card; nothing when it is malformed.
std::optional<ContactCard> ReadCard(const std::vector<Line>& lines)
{
    ContactCard card;
    std::vector<std::string> emails;
    std::string fullName;
    std::vector<std::string> name;
    for (const Line& line : lines)
    {
        const std::string value = DecodedValue(line);
        if (line.name == "FN")
            fullName = Unescape(value, 0).front();
        else if (line.name == "N")
            name = Unescape(value, ';');
        else if (line.name == "EMAIL")
        {
            // The preferred address comes first.
            const bool preferred = Values(line, "TYPE").contains("PREF") || !Values(line, "PREF").empty();
            emails.insert(preferred ? emails.begin() : emails.end(), Unescape(value, 0).front());
        }
        else if (line.name == "TEL")
            AddTelephone(card, line, Unescape(value, 0).front());
    }
    if (name.size() > 1)
        card.properties["FirstName"] = name[1];
    if (!name.empty())
        card.properties["LastName"] = name[0];
    if (fullName.empty())
        fullName = card.Get("FirstName") +
                   (name.size() > 1 && !name[0].empty() && !name[1].empty() ? " " : "") +
                   card.Get("LastName");
    if (fullName.empty())
        return std::nullopt;
    card.properties["FullName"] = fullName;
    static const char* const EMAIL_NAMES[] = {"Email1Address", "Email2Address", "Email3Address"};
    for (std::size_t i = 0; i < emails.size() && i < std::size(EMAIL_NAMES); ++i)
        card.properties[EMAIL_NAMES[i]] = emails[i];
    return card;
}
// UTF-16 (either byte order) to UTF-8; a lone surrogate becomes U+FFFD, an odd last byte is dropped.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2)
    {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
    }
    return Utf16::ToUtf8(units);
}

// The file's bytes as UTF-8 text: without a UTF-8 byte-order mark, and from UTF-16 when the file is in it
// (told by its mark, or by the zero bytes of "BEGIN" when it has none).
std::string TextOfFile(std::string_view bytes)
{
    const auto starts = [bytes](std::string_view prefix) { return bytes.starts_with(prefix); };
    if (starts("\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (starts("\xFF\xFE"))
        return Utf16ToUtf8(bytes.substr(2), false);
    if (starts("\xFE\xFF"))
        return Utf16ToUtf8(bytes.substr(2), true);
    if (bytes.size() >= 4 && bytes[0] != 0 && bytes[1] == 0 && bytes[2] != 0 && bytes[3] == 0)
        return Utf16ToUtf8(bytes, false);
    if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] != 0 && bytes[2] == 0 && bytes[3] != 0)
        return Utf16ToUtf8(bytes, true);
    return std::string(bytes);
}

// Only these properties make a contact and mark cards; the others (photos, keys, sounds) are passed
// over without being parsed, told by the name before the first ";" or ":".
bool IsRead(std::string_view line)
{
    std::string_view name = line.substr(0, line.find_first_of(";:"));
    if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos)
        name.remove_prefix(dot + 1);
    const std::string upper = Upper(name);
    return upper == "FN" || upper == "N" || upper == "EMAIL" || upper == "TEL" || upper == "BEGIN" ||
           upper == "END";
}
} // namespace

std::vector<ContactCard> CVCardReader::Read(std::string_view bytes)
{
    const std::string text = TextOfFile(bytes);
    std::vector<ContactCard> cards;
    std::optional<std::vector<Line>> card; // the lines of the card being read
    bool broken = false;
    ForEachLine(text,
                [&](const std::string& physical)
                {
                    if (physical.empty())
                        return;
                    if (!IsRead(physical))
                    {
                        broken = broken || physical.find(':') == std::string::npos;
                        return;
                    }
                    std::optional<Line> line = ParseLine(physical);
                    if (line && line->name == "BEGIN" && Upper(line->value) == "VCARD")
                    {
                        // A card that begins inside another leaves the outer one unfinished.
                        card.emplace();
                        broken = false;
                    }
                    else if (line && line->name == "END" && Upper(line->value) == "VCARD")
                    {
                        if (card && !broken)
                            if (std::optional<ContactCard> read = ReadCard(*card))
                                cards.push_back(std::move(*read));
                        card.reset();
                    }
                    else if (card)
                    {
                        if (line)
                            card->push_back(std::move(*line));
                        else
                            broken = true;
                    }
                });
    return cards;
}

ResultOf<std::vector<ContactCard>> CVCardReader::ReadFile(const std::string& path)
{
    const auto unreadable = [&path](const std::string& reason)
    {
        return Failure{FailureKind::CannotOpen, "The contacts file " + path + " cannot be read.", "Quorvane",
                       MessageIcon::Warning, reason};
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return unreadable(error.message() + ".");
    if (size > MAX_FILE_SIZE)
        return unreadable("It is larger than " + std::to_string(MAX_FILE_SIZE / (1024 * 1024)) + " MB.");
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return unreadable(SystemReason(errno));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(size));
    if (file.bad())
        return unreadable(SystemReason(errno));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return Read(bytes);
}

std::vector<std::string> CVCardReader::FolderFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    const auto isCard = [](const fs::path& path)
    {
        std::string extension = path.extension().string();
        std::ranges::transform(extension, extension.begin(),
                               [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return extension == ".vcf" || extension == ".vcard";
    };
    const auto collect = [&](const fs::path& where, bool descend, auto& self) -> void
    {
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(where, error))
        {
            if (entry.is_directory(error) && descend)
                self(entry.path(), false, self);
            else if (entry.is_regular_file(error) && isCard(entry.path()))
                files.push_back(entry.path().string());
        }
    };
    std::error_code error;
    if (fs::is_directory(folder, error))
        collect(folder, true, collect);
    std::ranges::sort(files);
    return files;
}
} // namespace quorvane
