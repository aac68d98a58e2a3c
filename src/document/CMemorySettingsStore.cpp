/*
 * Answers setting reads and writes from a map keyed by section and entry, where a value keeps the
 * kind it was last written with, number or text.
 */
#include "document/CMemorySettingsStore.h"

namespace quorvane
{
std::int32_t CMemorySettingsStore::ReadInt(const std::string& section, const std::string& entry,
                                           std::int32_t defaultValue) const
{
    auto found = m_values.find({section, entry});
    if (found == m_values.end())
        return defaultValue;
    // A text is not parsed: after WriteText stored "12", this gives the default, not 12.
    if (const auto* number = std::get_if<std::int32_t>(&found->second))
        return *number;
    return defaultValue;
}

std::string CMemorySettingsStore::ReadText(const std::string& section, const std::string& entry,
                                           const std::string& defaultValue) const
{
    auto found = m_values.find({section, entry});
    if (found == m_values.end())
        return defaultValue;
    if (const auto* text = std::get_if<std::string>(&found->second))
        return *text;
    // A number is the one alternative left here, so std::get cannot throw; a stored 12 comes back
    // as "12".
    return std::to_string(std::get<std::int32_t>(found->second));
}

void CMemorySettingsStore::WriteInt(const std::string& section, const std::string& entry, std::int32_t value)
{
    // Replaces whatever stood under the key, a text as well, so the last write also decides the
    // kind.
    m_values[{section, entry}] = value;
}

void CMemorySettingsStore::WriteText(const std::string& section, const std::string& entry,
                                     const std::string& text)
{
    m_values[{section, entry}] = text;
}

bool CMemorySettingsStore::Contains(const std::string& section, const std::string& entry) const
{
    return m_values.contains({section, entry});
}
} // namespace quorvane
