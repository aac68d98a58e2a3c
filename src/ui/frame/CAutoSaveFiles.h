#pragma once

#include <QDateTime>
#include <QString>

#include <string>
#include <vector>

namespace quorvane
{
class ITempFolder;
} // namespace quorvane

// The automatic save in the program's private folder and, beside it, the record of the meeting file it
// was made from (empty for an untitled meeting). An automatic save left by a run that did not end
// normally is moved aside at the next start, so the new run's automatic saves cannot overwrite it, and is
// kept until the user recovers or discards it.
class CAutoSaveFiles
{
public:
    struct Copy
    {
        QString meeting; // the saved meeting
        QString source;  // the file it belongs to; empty when the meeting had none
        QDateTime saved;
    };

    explicit CAutoSaveFiles(quorvane::ITempFolder& folder);

    // After each automatic save: which file the saved meeting belongs to.
    void RecordSource(const std::string& meetingPath);
    // The meeting has no changes left that the automatic save could keep: it goes, with its record.
    void Remove();

    // Moves the automatic save aside when it holds changes its file does not have, and returns every copy
    // so kept, newest first. Copies whose file has since caught up are dropped.
    std::vector<Copy> KeepUnsaved();
    static void Drop(const Copy& copy);

private:
    QString Folder() const;
    static QString RecordOf(const QString& meeting);
    static bool HoldsUnsavedChanges(const Copy& copy);

    quorvane::ITempFolder& m_folder;
};
