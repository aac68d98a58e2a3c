/*
 * Collects two optional source files for a new meeting and lets the dialog close with OK only when
 * the answers are confirmed. The two check boxes drive which fields are enabled, and the Browse
 * buttons fill the fields through the user interaction object. On OK the controls are read into a
 * fresh set of answers, which is confirmed against the settings and only then kept for the caller.
 */
#include "ui/dialogs/CNewMeetingDlg.h"

#include "document/IUserInteraction.h"
#include "ui/dialogs/DialogUnits.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvane
{
namespace
{
// Hands the widget back with its own type, so that a control can be created, named and stored in
// one step of the constructor's initializer list.
template <class Widget> Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
} // namespace

// The controls are created in the order in which the header declares the members, and Qt's default
// Tab order follows creation. Reordering the members therefore changes how Tab walks through the
// dialog.
CNewMeetingDlg::CNewMeetingDlg(const NewMeetingAnswers& initial, ISettingsStore& settings,
                               IUserInteraction& user, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_user(user), m_initial(initial), m_answers(initial),
      m_useTemplate(Named(new QCheckBox(QStringLiteral("Base the meeting on the following template:"), this),
                          "useTemplate")),
      m_templatePath(
          Named(new QLineEdit(QString::fromStdString(initial.templatePath), this), "templatePath")),
      m_browseTemplate(Named(new QPushButton(QStringLiteral("Browse..."), this), "browseTemplate")),
      m_useRollOver(
          Named(new QCheckBox(QStringLiteral("Roll minutes over from this meeting:"), this), "useRollOver")),
      m_rollOverPath(
          Named(new QLineEdit(QString::fromStdString(initial.rollOverPath), this), "rollOverPath")),
      m_override(Named(new QCheckBox(QStringLiteral("Override Template"), this), "overrideTemplate")),
      m_browseRollOver(Named(new QPushButton(QStringLiteral("Browse..."), this), "browseRollOver"))
{
    setObjectName(QStringLiteral("newMeeting"));
    setWindowTitle(QStringLiteral("New Meeting"));
    m_override->setChecked(true);
    // The Browse buttons are no default buttons: Enter in a path field means OK.
    m_browseTemplate->setAutoDefault(false);
    m_browseRollOver->setAutoDefault(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setCenterButtons(true);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));

    // The paths, their Browse buttons and "Override Template" stand indented under their check boxes.
    const int indent = DialogUnits(fontMetrics(), 13, 0).width();
    auto* grid = new QGridLayout;
    // Column 0 is only the indent, column 1 takes the spare width and column 2 holds the Browse
    // buttons. A check box spans all three, a path field the last two.
    grid->setColumnMinimumWidth(0, indent);
    grid->setColumnStretch(1, 1);
    grid->addWidget(m_useTemplate, 0, 0, 1, 3);
    grid->addWidget(m_templatePath, 1, 1, 1, 2);
    grid->addWidget(m_browseTemplate, 2, 2);
    // Row 3 holds no widget; its minimum height is the gap between the template part and the
    // roll-over part.
    grid->setRowMinimumHeight(3, DialogUnits(fontMetrics(), 0, 8).height());
    grid->addWidget(m_useRollOver, 4, 0, 1, 3);
    grid->addWidget(m_rollOverPath, 5, 1, 1, 2);
    grid->addWidget(m_override, 6, 1);
    grid->addWidget(m_browseRollOver, 6, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(buttons);
    resize(DialogUnits(fontMetrics(), 221, 138).expandedTo(minimumSizeHint()));

    connect(m_useTemplate, &QCheckBox::toggled, this, &CNewMeetingDlg::UpdateEnabling);
    connect(m_useRollOver, &QCheckBox::toggled, this, &CNewMeetingDlg::UpdateEnabling);
    connect(m_browseTemplate, &QPushButton::clicked, this,
            [this]
            { Browse(m_templatePath, NewMeetingAnswers::TemplateBrowseRequest(m_initial.templatePath)); });
    connect(m_browseRollOver, &QPushButton::clicked, this,
            [this]
            { Browse(m_rollOverPath, NewMeetingAnswers::RollOverBrowseRequest(m_initial.rollOverPath)); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewMeetingDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CNewMeetingDlg::reject);
    // The toggled signals report changes only, so the state at opening has to be set by hand: both
    // boxes start unchecked and their fields start disabled.
    UpdateEnabling();
}

// Disabling a control leaves its content alone, so a path survives unchecking and checking its box
// again.
void CNewMeetingDlg::UpdateEnabling()
{
    const bool useTemplate = m_useTemplate->isChecked();
    m_templatePath->setEnabled(useTemplate);
    m_browseTemplate->setEnabled(useTemplate);
    const bool useRollOver = m_useRollOver->isChecked();
    m_rollOverPath->setEnabled(useRollOver);
    m_browseRollOver->setEnabled(useRollOver);
    m_override->setEnabled(useRollOver);
}

// Without an answer from the file dialog the field keeps its text.
void CNewMeetingDlg::Browse(QLineEdit* field, const FileDialogRequest& request)
{
    if (const std::optional<std::string> path = m_user.AskFileName(request))
        field->setText(QString::fromStdString(*path));
}

// Reads all controls, the disabled ones included, so a path is carried along even when its box is
// unchecked; the two use flags tell whether it counts.
void CNewMeetingDlg::accept()
{
    NewMeetingAnswers answers;
    answers.templatePath = m_templatePath->text().toStdString();
    answers.rollOverPath = m_rollOverPath->text().toStdString();
    answers.useTemplate = m_useTemplate->isChecked();
    answers.useRollOver = m_useRollOver->isChecked();
    answers.overrideTemplate = m_override->isChecked();
    const Result confirmed = answers.Confirm(m_settings);
    if (!confirmed)
    {
        // Returning without QDialog::accept() keeps the dialog open with the user's entries, and
        // m_answers still holds what it held before.
        m_user.ShowFailure(confirmed.GetFailure());
        return;
    }
    m_answers = answers;
    QDialog::accept();
}
} // namespace quorvane
