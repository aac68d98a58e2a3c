#include "messaging/CVCardReader.h"

#include <algorithm>
#include <cctype>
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

// The physical lines joined: a line starting with a blank or a tab continues the one before. A
// QUOTED-PRINTABLE value ending in "=" continues on the next line as well (2.1 soft line breaks).
std::vector<std::string> Unfold(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size())
    {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        start = end + 1;
        if (!lines.empty() && !line.empty() && (line.front() == ' ' || line.front() == '\t'))
            lines.back().append(line.substr(1));
        else if (!lines.empty() && !lines.back().empty() && lines.back().back() == '=' &&
                 Upper(lines.back()).find("QUOTED-PRINTABLE") != std::string::npos &&
                 lines.back().find(':') != std::string::npos)
        {
            lines.back().pop_back();
            lines.back().append(line);
        }
        else
            lines.emplace_back(line);
    }
    return lines;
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

// Latin-1 (and the printable part of its Windows superset) to UTF-8.
std::string Latin1ToUtf8(std::string_view text)
{
    std::string result;
    for (unsigned char c : text)
    {
        if (c < 0x80)
            result += static_cast<char>(c);
        else
        {
            result += static_cast<char>(0xC0 | (c >> 6));
            result += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return result;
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
    if (charset.contains("ISO-8859-1") || charset.contains("WINDOWS-1252") || charset.contains("LATIN1"))
        value = Latin1ToUtf8(value);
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
} // namespace

std::vector<ContactCard> CVCardReader::Read(std::string_view text)
{
    std::vector<ContactCard> cards;
    std::optional<std::vector<Line>> card; // the lines of the card being read
    bool broken = false;
    for (const std::string& physical : Unfold(text))
    {
        if (physical.empty())
            continue;
        const std::optional<Line> line = ParseLine(physical);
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
                card->push_back(*line);
            else
                broken = true;
        }
    }
    return cards;
}

std::vector<ContactCard> CVCardReader::ReadFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code error;
    const auto collect = [&files](const fs::path& where, bool descend, auto& self) -> void
    {
        std::error_code inner;
        for (const fs::directory_entry& entry : fs::directory_iterator(where, inner))
        {
            if (entry.is_directory(inner) && descend)
                self(entry.path(), false, self);
            else if (entry.is_regular_file(inner) && entry.path().extension() == ".vcf")
                files.push_back(entry.path());
        }
    };
    if (fs::is_directory(folder, error))
        collect(folder, true, collect);
    std::ranges::sort(files);
    std::vector<ContactCard> cards;
    for (const fs::path& path : files)
    {
        std::error_code sizeError;
        const std::uintmax_t size = fs::file_size(path, sizeError);
        if (sizeError || size > MAX_FILE_SIZE)
            continue;
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!file.bad())
            std::ranges::move(Read(text), std::back_inserter(cards));
    }
    return cards;
}
} // namespace quorvane
