#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace quorvane
{
// Tools > Options: the folders whose meeting files make up the minutes library. The same list is the
// question asked the first time the user looks at the library.
class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    enum class Purpose
    {
        CHOSEN_FOLDERS,  // Tools > Options, with the folders the user chose
        DEFAULT_FOLDERS, // Tools > Options, with the recent files' folders that serve until the user chooses
        FIRST_USE        // the question before the library is first looked at, with the recent files' folders
    };

    COptionsDlg(const QStringList& folders, Purpose purpose, QWidget* parent);

    QStringList Folders() const;
    QListWidget* FolderList() const { return m_list; }
    // Adds a folder as the Add button does after its folder dialog.
    void AddFolder(const QString& folder);

private:
    void UpdateButtons();

    QListWidget* m_list;
    QPushButton* m_remove;
};
} // namespace quorvane
