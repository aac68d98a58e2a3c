#include "ui/ThemeIcon.h"

#include <QFile>

namespace quorvane
{
// Looks in the desktop theme first; an unknown name gives a null QIcon, which callers can test
// with isNull().
QIcon ThemeIcon(const char* name)
{
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    const QString own = QStringLiteral(":/icons/") + themeName + QStringLiteral(".xpm");
    return QFile::exists(own) ? QIcon(own) : QIcon();
}
} // namespace quorvane
