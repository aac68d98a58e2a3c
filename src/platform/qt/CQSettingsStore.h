#pragma once

#include "platform/ISettingsStore.h"

#include <QString>

#include <cstdint>
#include <string>

namespace quorvane
{
// The settings store as an INI file in the user's configuration folder ($XDG_CONFIG_HOME, else
// ~/.config): Fettlewood/Quorvane.ini, one INI group per section. Every write reaches the file at once
// and every read looks at the file as it is now, so a value written by one process is read by the next.
class CQSettingsStore : public ISettingsStore
{
public:
    // The user's own settings file.
    CQSettingsStore();
    // A settings file at the given path (tests, or a run pointed elsewhere).
    explicit CQSettingsStore(QString iniPath);

    static QString DefaultPath();
    const QString& FilePath() const { return m_path; }

    std::int32_t ReadInt(const std::string& section, const std::string& entry,
                         std::int32_t defaultValue) const override;
    std::string ReadText(const std::string& section, const std::string& entry,
                         const std::string& defaultValue) const override;
    void WriteInt(const std::string& section, const std::string& entry, std::int32_t value) override;
    void WriteText(const std::string& section, const std::string& entry, const std::string& text) override;

private:
    QString m_path;
};
} // namespace quorvane
