#pragma once

#include "document/ICommandTarget.h"
#include "model/Result.h"

#include <QTextEdit>

class QTextDocument;

namespace quorvane
{
class CDiscussionDoc;

// The discussion editor of an item's slip, over its discussion document. While it has the keyboard focus
// it is the window's active view and carries out the formatting and editing commands on its selection;
// its colour and font dialogs taking the focus keep it active. Rich text pasted from other programs (RTF,
// HTML) keeps its formatting, and pasted images become pictures.
class CMyRichEditView : public QTextEdit, public ICommandTarget
{
    Q_OBJECT

public:
    // Indentation of bulleted paragraphs, in twips.
    static constexpr int BULLET_INDENT = 250;

    CMyRichEditView(CDiscussionDoc& doc, QWidget* parent);
    ~CMyRichEditView() override;

    // Whether the editor is the view that gets the commands first.
    bool IsActiveView() const { return m_active; }

    // ICommandTarget: formatting, Cut, Copy, Paste, Paste Special and Undo.
    std::optional<CommandState> QueryCommand(CommandId id) const override;
    bool ExecuteCommand(CommandId id) override;

signals:
    // The editor became or stopped being the active view, or what its commands show changed.
    void commandStatesChanged();
    // Something the user asked for could not be done; failure says why.
    void failed(const Failure& failure);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // Shows the discussion document's content, as laid out for the editor.
    void ShowContent();
    void OnFocusChanged(QWidget* old, QWidget* now);
    void SetActive(bool active);
    void ToggleCharFormat(CommandId id);
    void ChooseColor();
    void ChooseFont();
    void PasteSpecial();
    void InsertImage(const QImage& image);
    void InsertRtf(const QByteArray& rtf);
    void InsertHtml(const QString& html);
    // Inserts a pasted document at the cursor, its pictures with it.
    void InsertDocument(QTextDocument& pasted);
    // Puts the images of from's pictures into to; with rename, under new names (set in from too).
    void CopyImages(QTextDocument& from, QTextDocument& to, bool rename) const;

    CDiscussionDoc& m_doc;
    bool m_active = false;
    bool m_dialogOpen =
        false; // set just before the colour or font dialog opens, cleared when it takes the focus
    mutable int m_pastedImages = 0; // numbers the names of pasted pictures
};
} // namespace quorvane
