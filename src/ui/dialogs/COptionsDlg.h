#pragma once

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// Tools > Options: the folders whose meeting files make up the minutes library.
class COptionsDlg : public QDialog
{
    Q_OBJECT

public:
    // folders: those chosen so far; asDefault says they are the recent files' folders, not a choice yet.
    COptionsDlg(const QStringList& folders, bool asDefault, QWidget* parent);

    QStringList Folders() const;
    QListWidget* FolderList() const { return m_list; }
    // Adds a folder as the Add button does after its folder dialog.
    void AddFolder(const QString& folder);

private:
    void UpdateButtons();

    QListWidget* m_list;
    QPushButton* m_remove;
};
