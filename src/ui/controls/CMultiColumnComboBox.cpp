#include "ui/controls/CMultiColumnComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTreeWidget>
#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvane
{
QPointer<CMultiColumnComboBox> CMultiColumnComboBox::s_active;
int CMultiColumnComboBox::s_keyDowns = 0;
QElapsedTimer CMultiColumnComboBox::s_clock;

namespace
{
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// One piece of the text between ";": where it is and the name it stands for. The first piece that is not
// empty is a name as it stands; a later one loses its first character, the blank after the separator.
struct Piece
{
    qsizetype token; // its place among the text's parts between ";", empty ones included
    QString name;
};

std::vector<Piece> Pieces(const QStringList& tokens)
{
    std::vector<Piece> pieces;
    for (qsizetype i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].isEmpty())
            continue;
        QString name = pieces.empty() ? tokens[i] : tokens[i].mid(1);
        // An empty name names nobody, not a row without a name.
        if (!name.isEmpty())
            pieces.push_back({i, std::move(name)});
    }
    return pieces;
}

// The text without the dropped parts; a part that comes to the front loses the blank that separated it
// from the one before.
QString KeptText(const QStringList& tokens, const std::vector<bool>& dropped)
{
    const auto firstToken =
        std::find_if(tokens.begin(), tokens.end(), [](const QString& token) { return !token.isEmpty(); });
    const qsizetype first = firstToken - tokens.begin();
    QStringList kept;
    bool front = true;
    for (qsizetype i = 0; i < tokens.size(); ++i)
    {
        if (dropped[static_cast<std::size_t>(i)])
            continue;
        QString token = tokens[i];
        if (front && !token.isEmpty())
        {
            if (i != first && token.startsWith(u' '))
                token.remove(0, 1);
            front = false;
        }
        kept.append(token);
    }
    QString text = kept.join(u';');
    return text.trimmed().isEmpty() ? QString() : text;
}

bool Names(const std::vector<Piece>& pieces, const QString& row)
{
    return std::any_of(pieces.begin(), pieces.end(),
                       [&row](const Piece& piece)
                       { return piece.name.compare(row, Qt::CaseInsensitive) == 0; });
}
} // namespace

CMultiColumnComboBox::CMultiColumnComboBox(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_dropDown(new QWidget(this, Qt::Popup)),
      m_list(new QTreeWidget(m_dropDown)), m_owner(parent)
{
    if (!s_clock.isValid())
        s_clock.start();
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_edit);
    m_edit->setObjectName(QStringLiteral("edit"));
    m_dropDown->setObjectName(QStringLiteral("dropDown"));
    m_list->setObjectName(QStringLiteral("list"));

    // A report list without a header, one row selected at a time, in ascending order of its first column.
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSortingEnabled(true);
    m_list->sortByColumn(0, Qt::AscendingOrder);
    m_list->viewport()->setMouseTracking(true);
    m_list->setFocus(); // the focus the list gets whenever the drop-down opens

    m_edit->installEventFilter(this);
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_dropDown->installEventFilter(this);
    if (m_owner != nullptr)
        m_owner->installEventFilter(this);
    // A click on a row commits once the list has ticked or cleared the row's box.
    connect(m_list, &QTreeWidget::clicked, this, &CMultiColumnComboBox::CommitSelection);
    RecalcLayout();
}

CMultiColumnComboBox::~CMultiColumnComboBox()
{
    s_active = nullptr;
    if (m_owner != nullptr)
        m_owner->removeEventFilter(this);
}

// ---- Operations ---------------------------------------------------------------------------------------

int CMultiColumnComboBox::SetDropDownHeight(int factor)
{
    return std::exchange(m_heightFactor, std::abs(factor));
}

double CMultiColumnComboBox::SetDropDownExtraWidth(double fraction)
{
    return std::exchange(m_extraWidth, std::fabs(fraction));
}

bool CMultiColumnComboBox::SetCurSel(int row)
{
    QTreeWidgetItem* item = m_list->topLevelItem(row);
    if (item == nullptr)
        return false;
    m_list->setCurrentItem(item);
    return true;
}

int CMultiColumnComboBox::GetCurSel() const
{
    QTreeWidgetItem* current = m_list->currentItem();
    return current == nullptr ? -1 : m_list->indexOfTopLevelItem(current);
}

bool CMultiColumnComboBox::GetDroppedState() const
{
    return m_dropDown->isVisible();
}

void CMultiColumnComboBox::ShowDropDown(bool show)
{
    if (!isVisible())
        return;
    // Every request that passes restarts the guard, also one that changes nothing.
    const qint64 now = s_clock.elapsed();
    if (m_lastToggle && now < *m_lastToggle + TOGGLE_GUARD_MS)
        return;
    m_lastToggle = now;
    if (show == GetDroppedState())
        return;
    RecalcLayout();
    if (show)
    {
        SyncChecksFromText();
        s_active = this;
        m_dropDown->show();
        // The list opens where the current row shows, wherever it was scrolled to before.
        if (QTreeWidgetItem* current = m_list->currentItem())
            m_list->scrollToItem(current, QAbstractItemView::EnsureVisible);
        else
            m_list->scrollToTop();
        m_list->setFocus(Qt::PopupFocusReason);
    }
    else
    {
        m_dropDown->hide();
        m_edit->setFocus(Qt::OtherFocusReason);
    }
}

void CMultiColumnComboBox::SyncChecksFromText()
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        m_list->topLevelItem(row)->setCheckState(0, Qt::Unchecked);
    const std::vector<Piece> pieces = Pieces(m_edit->text().left(MAX_SYNC_CHARACTERS).split(u';'));
    for (const Piece& piece : pieces)
    {
        for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        {
            QTreeWidgetItem* item = m_list->topLevelItem(row);
            if (item->text(0).compare(piece.name, Qt::CaseInsensitive) == 0)
            {
                item->setCheckState(0, Qt::Checked);
                break;
            }
        }
    }
    AcceptChecks();
}

void CMultiColumnComboBox::AcceptChecks()
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        item->setData(0, AGREED_ROLE, item->checkState(0) == Qt::Checked);
    }
}

void CMultiColumnComboBox::CommitSelection()
{
    const int current = GetCurSel();
    const QStringList tokens = m_edit->text().split(u';');
    const std::vector<Piece> pieces = Pieces(tokens);
    std::vector<bool> dropped(static_cast<std::size_t>(tokens.size()), false);
    QStringList added;
    std::vector<bool> included; // the rows the text is to name
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        const QString name = item->text(0);
        const bool named = Names(pieces, name);
        const QVariant agreed = item->data(0, AGREED_ROLE);
        const bool wasTicked = agreed.isValid() ? agreed.toBool() : named;
        const bool ticked = item->checkState(0) == Qt::Checked;
        included.push_back(ticked == wasTicked ? named : ticked);
        if (ticked == wasTicked)
            continue;
        if (ticked && !named)
            added.append(name);
        for (const Piece& piece : pieces)
        {
            if (!ticked && piece.name.compare(name, Qt::CaseInsensitive) == 0)
                dropped[static_cast<std::size_t>(piece.token)] = true;
        }
    }
    AcceptChecks();

    // A text that names only rows is written afresh from them, in row order; one that says more keeps
    // what it says, with the changed rows' names taken out or added at its end.
    const bool onlyRows = std::all_of(pieces.begin(), pieces.end(),
                                      [this](const Piece& piece)
                                      {
                                          const QList<QTreeWidgetItem*> found =
                                              m_list->findItems(piece.name, Qt::MatchFixedString, 0);
                                          return !found.isEmpty();
                                      });
    QString text = onlyRows ? QString() : KeptText(tokens, dropped);
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        const QTreeWidgetItem* item = m_list->topLevelItem(row);
        const bool include =
            onlyRows ? included[static_cast<std::size_t>(row)] : added.contains(item->text(0));
        if (!include)
            continue;
        if (text.endsWith(u';'))
            text += u' ';
        else if (!text.isEmpty() && !text.endsWith(QStringLiteral("; ")))
            text += QStringLiteral("; ");
        text += item->text(0) + QStringLiteral("; ");
    }
    // Unchanged, the field keeps its cursor and its undo steps.
    if (text != m_edit->text())
        m_edit->setText(text);
    if (current >= 0)
        emit selChange();
}

void CMultiColumnComboBox::SelectString(const QString& text)
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
    {
        QTreeWidgetItem* item = m_list->topLevelItem(row);
        if (item->text(0).startsWith(text, Qt::CaseInsensitive))
        {
            SetCurSel(row);
            m_list->scrollToItem(item, QAbstractItemView::EnsureVisible);
            return;
        }
    }
    m_list->setCurrentItem(nullptr);
}

void CMultiColumnComboBox::RecalcLayout()
{
    m_edit->setGeometry(0, 0, std::max(0, width() - BUTTON_WIDTH), height());
    const QPoint topLeft = mapToGlobal(QPoint(0, 0));
    const int basic = width() - 2;
    const int dropWidth = basic + static_cast<int>(m_extraWidth * basic);
    m_dropDown->setGeometry(topLeft.x() + 1, topLeft.y() + height(), dropWidth, m_heightFactor * height());
    m_list->setGeometry(0, 0, std::max(0, dropWidth - 1), std::max(0, m_heightFactor * height() - 1));
}

// ---- The drop button ----------------------------------------------------------------------------------

QRect CMultiColumnComboBox::ButtonRect() const
{
    return QRect(width() - BUTTON_WIDTH, 0, BUTTON_WIDTH, height());
}

void CMultiColumnComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect button = ButtonRect();
    const QBrush face = palette().brush(QPalette::Button);
    if (m_buttonPressed)
    {
        painter.fillRect(button, face);
        painter.setPen(palette().color(QPalette::Dark));
        painter.drawRect(button.adjusted(0, 0, -1, -1));
    }
    else
    {
        qDrawShadePanel(&painter, button, palette(), false, 1, &face);
    }
    button.adjust(0, 2, 0, -2);
    if (m_buttonPressed)
        button.translate(1, 1);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = QRect(button.center() - QPoint(3, 2), QSize(7, 5));
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
}

void CMultiColumnComboBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !ButtonRect().contains(event->position().toPoint()))
    {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!m_buttonPressed)
    {
        m_buttonPressed = true;
        repaint(ButtonRect());
    }
    ShowDropDown(!GetDroppedState());
}

void CMultiColumnComboBox::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_buttonPressed && event->button() == Qt::LeftButton)
        ReleaseButton();
    QWidget::mouseReleaseEvent(event);
}

void CMultiColumnComboBox::mouseMoveEvent(QMouseEvent* event)
{
    if (m_buttonPressed && !ButtonRect().contains(event->position().toPoint()))
        ReleaseButton();
    QWidget::mouseMoveEvent(event);
}

void CMultiColumnComboBox::ReleaseButton()
{
    m_buttonPressed = false;
    update(ButtonRect());
}

void CMultiColumnComboBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CMultiColumnComboBox::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    RecalcLayout();
}

// ---- The text field, the list and the owner -----------------------------------------------------------

bool CMultiColumnComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_edit)
        return FilterEdit(event);
    if (watched == m_list || watched == m_list->viewport() || watched == m_dropDown)
        return FilterList(watched, event);
    if (watched == m_owner)
        return FilterOwner(event);
    return false;
}

bool CMultiColumnComboBox::FilterEdit(QEvent* event)
{
    switch (event->type())
    {
    case QEvent::FocusIn:
        s_active = this;
        return false;
    case QEvent::KeyPress:
    {
        ++s_keyDowns;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (s_active != nullptr && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_F4))
        {
            s_active->ShowDropDown(key == Qt::Key_F4 ? !s_active->GetDroppedState() : key == Qt::Key_Down);
            return true;
        }
        // A key held down repeats only a few times.
        return s_keyDowns > 3;
    }
    case QEvent::KeyRelease:
        if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
            s_keyDowns = 0;
        return false;
    default:
        return false;
    }
}

bool CMultiColumnComboBox::FilterList(QObject* watched, QEvent* event)
{
    CMultiColumnComboBox* active = s_active;
    if (active == nullptr)
        return false;
    switch (event->type())
    {
    case QEvent::Hide:
        // However the drop-down closed (a click outside it closes it too), the guard starts again.
        if (watched == m_dropDown)
            active->ShowDropDown(false);
        return false;
    case QEvent::FocusOut:
        if (watched == m_list)
            active->ShowDropDown(false);
        return false;
    case QEvent::KeyPress:
    {
        if (watched != m_list)
            return false;
        // The list takes the key first (Space ticks or clears the current row's box).
        static_cast<QObject*>(m_list)->event(event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space)
            active->CommitSelection();
        else if (IsEnter(key) || key == Qt::Key_Escape)
            active->ShowDropDown(false);
        return true;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
        if (watched == m_list->viewport())
        {
            m_list->viewport()->setCursor(Qt::ArrowCursor);
            MakeRowUnderPointerCurrent(static_cast<QMouseEvent*>(event)->position().toPoint());
        }
        return false;
    case QEvent::MouseButtonRelease:
        // A click on a row commits through the list's click; one below the rows commits here.
        if (watched == m_list->viewport() &&
            m_list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint()) == nullptr)
            active->CommitSelection();
        return false;
    default:
        return false;
    }
}

void CMultiColumnComboBox::MakeRowUnderPointerCurrent(const QPoint& viewportPos)
{
    QTreeWidgetItem* item = m_list->itemAt(viewportPos);
    if (item != nullptr && item != m_list->currentItem())
        m_list->setCurrentItem(item);
}

bool CMultiColumnComboBox::FilterOwner(QEvent* event)
{
    // Every control on the owner sees its events; the active one answers them.
    if (s_active != this)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
        ShowDropDown(false);
        return false;
    }
    if (type != QEvent::KeyPress)
        return false;
    // Enter and Escape that no field took are the owner's OK and Cancel.
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (!IsEnter(key) && key != Qt::Key_Escape)
        return false;
    const bool wasOpen = GetDroppedState();
    ShowDropDown(false);
    if (IsEnter(key))
    {
        CommitSelection();
        return true;
    }
    return wasOpen;
}
} // namespace quorvane
