/*
 * A list is one stored text: reading splits what Read returns, writing joins the entries and hands
 * the text to Write.
 */
#include "platform/ISettingsStore.h"

namespace quorvane
{
std::vector<std::string> ISettingsStore::ReadList(const TextSetting& setting) const
{
    return SplitList(Read(setting));
}

void ISettingsStore::WriteList(const TextSetting& setting, const std::vector<std::string>& entries)
{
    Write(setting, JoinList(entries));
}

std::vector<std::string> ISettingsStore::SplitList(const std::string& text)
{
    std::vector<std::string> entries;
    std::string::size_type start = 0;
    // With "a;b" the pieces start at 0 and 2; start then becomes 4, past the size of 3, and ends
    // the loop.
    while (start <= text.size())
    {
        std::string::size_type end = text.find(';', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            entries.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

// Entries must be non-empty and free of ";" to come back unchanged from SplitList.
std::string ISettingsStore::JoinList(const std::vector<std::string>& entries)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i > 0)
            text += ';';
        text += entries[i];
    }
    return text;
}
} // namespace quorvane
