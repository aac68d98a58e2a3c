/*
 * Keeps the settings in one INI file through QSettings. Both reads go through Lookup and both
 * writes through Store; each opens its own QSettings on m_path, so the path is the one state an
 * object holds. Key builds the name for both sides, and AsText turns whatever was stored into text
 * before it is returned or parsed as a number.
 */
#include "platform/qt/CQSettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <QVariant>

#include <limits>
#include <optional>

namespace quorvane
{
namespace
{
// Both names are part of the default file's path, so changing one leaves earlier settings unread.
constexpr const char* ORGANISATION = "Fettlewood";
constexpr const char* APPLICATION = "Quorvane";

// Section "View" with entry "a/b" gives the key "View/a\b". Reading and writing must build it the
// same way, or stored values are not found.
QString Key(const std::string& section, const std::string& entry)
{
    // A "/" would open a nested group inside the INI group of the section.
    QString name = QString::fromStdString(entry);
    name.replace(QLatin1Char('/'), QLatin1Char('\\'));
    QString group = QString::fromStdString(section);
    group.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return group + QLatin1Char('/') + name;
}

// The stored value, or nothing when the entry is absent or the file cannot be read.
std::optional<QVariant> Lookup(const QString& path, const std::string& section, const std::string& entry)
{
    QSettings settings(path, QSettings::IniFormat);
    const QString key = Key(section, entry);
    if (settings.status() != QSettings::NoError || !settings.contains(key))
        return std::nullopt;
    return settings.value(key);
}

void Store(const QString& path, const std::string& section, const std::string& entry, const QVariant& value)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(Key(section, entry), value);
    // Writes the value to the file now and takes in what other programs changed there meanwhile.
    settings.sync();
}

// An unquoted a,b in the file comes back as "a, b".
QString AsText(const QVariant& value)
{
    // A hand-edited value with an unquoted comma reads back as a list of texts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}
} // namespace

CQSettingsStore::CQSettingsStore() : m_path(DefaultPath()) {}

CQSettingsStore::CQSettingsStore(QString iniPath) : m_path(std::move(iniPath)) {}

QString CQSettingsStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QLatin1String(ORGANISATION) + QLatin1Char('/') + QLatin1String(APPLICATION) +
           QStringLiteral(".ini");
}

std::int32_t CQSettingsStore::ReadInt(const std::string& section, const std::string& entry,
                                      std::int32_t defaultValue) const
{
    const std::optional<QVariant> value = Lookup(m_path, section, entry);
    if (!value)
        return defaultValue;
    bool ok = false;
    // Parsing in 64 bits lets a value too large for 32 be told apart: 3000000000 parses, fails the
    // range test and gives the default instead of a wrapped number. A list such as "1, 2" does not
    // parse and gives the default too.
    const qlonglong number = AsText(*value).trimmed().toLongLong(&ok);
    if (!ok || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return defaultValue;
    return static_cast<std::int32_t>(number);
}

std::string CQSettingsStore::ReadText(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue) const
{
    const std::optional<QVariant> value = Lookup(m_path, section, entry);
    if (!value)
        return defaultValue;
    return AsText(*value).toStdString();
}

void CQSettingsStore::WriteInt(const std::string& section, const std::string& entry, std::int32_t value)
{
    Store(m_path, section, entry, QVariant(value));
}

void CQSettingsStore::WriteText(const std::string& section, const std::string& entry, const std::string& text)
{
    Store(m_path, section, entry, QVariant(QString::fromStdString(text)));
}
} // namespace quorvane
