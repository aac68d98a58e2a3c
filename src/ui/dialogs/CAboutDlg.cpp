/*
 * Lays out a fixed-size box in a three-column grid: the icon on the left across two rows, name
 * above version in the middle, the build number on the right.
 */
#include "ui/dialogs/CAboutDlg.h"

#include "ui/AppId.h"
#include "ui/ThemeIcon.h"

#include "Version.h"

#include <QGridLayout>
#include <QLabel>

namespace quorvane
{
CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("about"));
    setWindowTitle(QStringLiteral("About"));

    auto* icon = new QLabel(this);
    icon->setPixmap(ThemeIcon(APP_ID).pixmap(32, 32));
    auto* name = new QLabel(QStringLiteral("Quorvane"), this);
    const QString versionText = QStringLiteral("Version ") + QString::fromLatin1(VERSION);
    auto* version = new QLabel(versionText, this);
    auto* build = new QLabel(QStringLiteral("41"), this);
    name->setObjectName(QStringLiteral("name"));
    version->setObjectName(QStringLiteral("version"));
    build->setObjectName(QStringLiteral("build"));
    name->setAlignment(Qt::AlignCenter);
    version->setAlignment(Qt::AlignCenter);
    build->setAlignment(Qt::AlignRight | Qt::AlignTop);

    auto* layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(name, 0, 1);
    layout->addWidget(version, 1, 1);
    layout->addWidget(build, 0, 2, Qt::AlignRight | Qt::AlignTop);
    layout->setColumnStretch(1, 1);
    // The middle column is twice as wide as the version text: a text of 80 pixels gives at least
    // 160, which leaves room around the centred lines.
    layout->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(versionText) * 2);
    // Ties the dialog to its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
} // namespace quorvane
