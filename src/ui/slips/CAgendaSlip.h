#pragma once

#include "ui/slips/CDiscussionSlip.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSpinBox;

namespace quorvane
{
class CAgendaItem;

// The slip of an agenda item or a sub-item: title, speaker, planned minutes, description, page break and the
// discussion.
// It loads the meeting's current agenda item at every reload and writes back only into the item it
// loaded, marking the document changed when a field differs from what it loaded.
class CAgendaSlip : public CDiscussionSlip
{
    Q_OBJECT

public:
    CAgendaSlip(CVexdalDoc& doc, IUserInteraction& user, QWidget* parent);

protected:
    CMinutesItem* CurrentItem() const override;
    void Load() override;
    void WriteBack() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CAgendaItem* CurrentAgenda() const;
    void Layout();

    QLabel* m_titleLabel;
    QLabel* m_speakerLabel;
    QComboBox* m_speaker;
    QLabel* m_plannedLabel;
    QSpinBox* m_planned; // the minutes the agenda gives the item
    QLabel* m_descriptionLabel;
    QCheckBox* m_pageBreak;
    QPlainTextEdit* m_description;
    QLabel* m_discussionLabel;

    struct Loaded
    {
        CAgendaItem* item; // not owning; write-back goes only here
        std::string title;
        std::string speaker;
        std::string description;
        bool pageBreakBefore;
        std::int32_t planned;
        int shownPlanned;         // what the box showed of it: a number it cannot show stays unless changed
        QString shownDescription; // the description as the box showed it
    };
    std::optional<Loaded> m_loaded;
};
} // namespace quorvane
