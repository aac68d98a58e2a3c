#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorvane
{
// One stored value: where it lives and what it reads as when it is absent.
struct IntSetting
{
    const char* section;
    const char* entry;
    std::int32_t defaultValue;
};

struct TextSetting
{
    const char* section;
    const char* entry;
    const char* defaultValue;
};

// The per-user settings store: named integers and texts grouped in sections. Each call is one read or
// one write of one value; a missing section or entry reads as the default, write failures are silent.
class ISettingsStore
{
public:
    virtual ~ISettingsStore() = default;

    virtual std::int32_t ReadInt(const std::string& section, const std::string& entry,
                                 std::int32_t defaultValue) const = 0;
    virtual std::string ReadText(const std::string& section, const std::string& entry,
                                 const std::string& defaultValue) const = 0;
    virtual void WriteInt(const std::string& section, const std::string& entry, std::int32_t value) = 0;
    virtual void WriteText(const std::string& section, const std::string& entry, const std::string& text) = 0;

    std::int32_t Read(const IntSetting& setting) const
    {
        return ReadInt(setting.section, setting.entry, setting.defaultValue);
    }
    std::string Read(const TextSetting& setting) const
    {
        return ReadText(setting.section, setting.entry, setting.defaultValue);
    }
    void Write(const IntSetting& setting, std::int32_t value)
    {
        WriteInt(setting.section, setting.entry, value);
    }
    void Write(const TextSetting& setting, const std::string& text)
    {
        WriteText(setting.section, setting.entry, text);
    }

    // Lists are kept as one text with the entries joined by ";". Reading drops empty pieces, so ";;a;"
    // is the one entry "a"; a text of any length is read whole.
    std::vector<std::string> ReadList(const TextSetting& setting) const;
    void WriteList(const TextSetting& setting, const std::vector<std::string>& entries);
    static std::vector<std::string> SplitList(const std::string& text);
    static std::string JoinList(const std::vector<std::string>& entries);
};
} // namespace quorvane
