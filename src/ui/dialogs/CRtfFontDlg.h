#pragma once

#include "document/ExportFont.h"

#include <QDialog>

class QListWidget;

namespace quorvane
{
// "Font Selection": the face of the export font, chosen from the font families installed. The face the
// font has is selected when it is still installed, whatever its case.
class CRtfFontDlg : public QDialog
{
    Q_OBJECT

public:
    CRtfFontDlg(const ExportFont& font, QWidget* parent);

    // After OK: the chosen face with the default character set; the font as it was when nothing is
    // selected.
    const ExportFont& Font() const { return m_font; }

    void accept() override;

    // The installed families, each once, without foundry names, sorted without regard to case.
    static QStringList InstalledFaces();

private:
    ExportFont m_font;
    QListWidget* m_faces;
};
} // namespace quorvane
