#pragma once

#include <QDialog>

namespace quorvane
{
// The "About" box: the program's icon, name and version, and its build number in the top right corner.
// It has no buttons; Esc or the close box ends it.
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent);
};
} // namespace quorvane
