/*
 * Keeps the settings in a map that lives and dies with the object, behind the general store
 * interface, and lets the owner look at what was written.
 */
#pragma once

#include "platform/ISettingsStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>

namespace quorvane
{
// A settings store held in memory, for tests and for runs that must not touch the user's settings.
class CMemorySettingsStore : public ISettingsStore
{
public:
    using Value = std::variant<std::int32_t, std::string>;

    std::int32_t ReadInt(const std::string& section, const std::string& entry,
                         std::int32_t defaultValue) const override;
    std::string ReadText(const std::string& section, const std::string& entry,
                         const std::string& defaultValue) const override;
    void WriteInt(const std::string& section, const std::string& entry, std::int32_t value) override;
    void WriteText(const std::string& section, const std::string& entry, const std::string& text) override;

    // Tells an entry that was written with the default value from one that was never written,
    // which the reading methods cannot do.
    bool Contains(const std::string& section, const std::string& entry) const;
    // The live map, not a copy: later writes show through it.
    const std::map<std::pair<std::string, std::string>, Value>& Values() const { return m_values; }

private:
    std::map<std::pair<std::string, std::string>, Value> m_values;
};
} // namespace quorvane
