#pragma once

#include "document/PickLists.h"
#include "ui/dialogs/CEditTextDlg.h"

#include <QDialog>

#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QListWidget;

namespace quorvane
{
class IUserInteraction;

// "Edit Lists": the meeting titles, meeting locations, agenda titles and action titles, one list at a
// time, with New, Edit, Delete, Up and Down. It edits copies of the lists; the shown list box is always
// what its working list holds, and switching lists keeps the edits of the one left.
class CEditListsDlg : public QDialog
{
    Q_OBJECT

public:
    CEditListsDlg(const PickLists& lists, IUserInteraction& user, QWidget* parent);

    // The working lists, all five; the stock texts pass through unchanged.
    const PickLists& Lists() const { return m_lists; }

private:
    std::vector<std::string>& ListAt(int index);
    void ShowList(int index);
    void WriteBack();
    std::optional<int> SelectedRow(const char* caption);
    // The text dialog's answer without its leading blanks; nothing when cancelled or left empty.
    std::optional<QString> AskText(CEditTextDlg::Mode mode, const QString& text);
    void OnNew();
    void OnEdit();
    void OnDelete();
    void OnMove(int step);

    IUserInteraction& m_user;
    PickLists m_lists;
    std::vector<std::string>* m_shown = nullptr;
    QComboBox* m_choice;
    QListWidget* m_items;
};
} // namespace quorvane
