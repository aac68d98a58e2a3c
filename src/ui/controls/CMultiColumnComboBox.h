#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class QTreeWidget;

namespace quorvane
{
// A drop-down field whose list has check boxes (and may have several columns): an editable text with a
// drop button, and a pop-up list below it. Its text names the ticked rows, each followed by "; ", and may
// name others the user typed. Opening the list ticks the rows the text names and shows the current row;
// ticking a row, clicking in the list or pressing Space there adds the names of newly ticked rows to the
// text, takes out those of rows the user cleared, and tells the owner (selChange). Down opens the list, Up
// closes it and F4 toggles it; in the list Enter and Escape close it; it also closes when it loses the focus.
// Opening and closing requests within 200 ms of the last accepted one are ignored, so the click that closes
// the list by taking its focus does not open it again on the drop button. Enter in the owner form rebuilds
// the text from the check boxes.
class CMultiColumnComboBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int BUTTON_WIDTH = 16;
    static constexpr qint64 TOGGLE_GUARD_MS = 200;
    static constexpr int MAX_SYNC_CHARACTERS = 1023;

    explicit CMultiColumnComboBox(QWidget* parent);
    ~CMultiColumnComboBox() override;

    // The height of the drop-down in multiples of the control's height (5 at first); returns the old one.
    int SetDropDownHeight(int factor);
    // Extra width of the drop-down as a fraction of its basic width (0 at first); returns the old one.
    double SetDropDownExtraWidth(double fraction);
    // Makes the row the current and selected one; false when there is no such row.
    bool SetCurSel(int row);
    // The current row; -1 when there is none.
    int GetCurSel() const;
    bool GetDroppedState() const;
    void ShowDropDown(bool show);

    QTreeWidget* GetListCtrl() const { return m_list; }
    QLineEdit* GetEditCtrl() const { return m_edit; }
    QWidget* GetDropDownWnd() const { return m_dropDown; }

    // Ticks the rows the text names: the pieces between ";", each after the first without its first
    // character (the blank CommitSelection writes), compared without regard to case.
    void SyncChecksFromText();
    // The ticks as they stand agree with the text: only changes made after this one reach the text.
    // Without it, a row's tick is compared with whether the text names the row.
    void AcceptChecks();
    // Brings the text in line with the ticks changed since the text and the ticks last agreed: a newly
    // ticked row's name is added (in row order, each followed by "; "), the pieces naming a cleared row
    // are taken out, and whatever else the text says is kept. Then selChange when a row is current.
    void CommitSelection();
    // Makes the first row that begins with the text (without regard to case) current and shows it.
    void SelectString(const QString& text);
    // Places the text field, the drop-down and its list after the control's own geometry.
    void RecalcLayout();

signals:
    // The text was written from the check boxes while a row was current.
    void selChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QRect ButtonRect() const;
    void ReleaseButton();
    bool FilterEdit(QEvent* event);
    bool FilterList(QObject* watched, QEvent* event);
    bool FilterOwner(QEvent* event);
    void MakeRowUnderPointerCurrent(const QPoint& viewportPos);

    // The tick each row had when the text and the ticks last agreed, kept in the row.
    static constexpr int AGREED_ROLE = Qt::UserRole + 0x100;

    QLineEdit* m_edit;
    QWidget* m_dropDown;
    QTreeWidget* m_list;
    int m_heightFactor = 5;
    double m_extraWidth = 0.0;
    bool m_buttonPressed = false;
    std::optional<qint64> m_lastToggle; // when the last open or close request passed the guard
    QPointer<QWidget> m_owner;

    // The control whose text field last got the focus or whose list last opened; the keys of the text
    // field, the list and the owner act on it.
    static QPointer<CMultiColumnComboBox> s_active;
    // Key presses since the last key release: a key held down types only a few characters.
    static int s_keyDowns;
    static QElapsedTimer s_clock;
};
} // namespace quorvane
