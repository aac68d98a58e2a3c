#include "ui/frame/CAutoSaveFiles.h"

#include "document/CVexdalDoc.h"
#include "document/ITempFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{
constexpr const char* RECORD_SUFFIX = ".source";
constexpr const char* KEPT_PREFIX = "Unsaved-";

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

CAutoSaveFiles::CAutoSaveFiles(quorvane::ITempFolder& folder) : m_folder(folder) {}

QString CAutoSaveFiles::Folder() const
{
    // No folder means no automatic save to record or recover.
    const quorvane::ResultOf<std::string> folder = m_folder.Path();
    return folder ? QString::fromStdString(folder.Value()) : QString();
}

QString CAutoSaveFiles::RecordOf(const QString& meeting)
{
    return meeting + QString::fromLatin1(RECORD_SUFFIX);
}

void CAutoSaveFiles::RecordSource(const std::string& meetingPath)
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return;
    QSaveFile record(RecordOf(QDir(folder).filePath(QString::fromLatin1(CVexdalDoc::AUTO_SAVE_NAME))));
    if (record.open(QIODevice::WriteOnly))
    {
        record.write(QByteArray::fromStdString(meetingPath));
        record.commit();
    }
}

void CAutoSaveFiles::Remove()
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return;
    const QString meeting = QDir(folder).filePath(QString::fromLatin1(CVexdalDoc::AUTO_SAVE_NAME));
    QFile::remove(meeting);
    QFile::remove(RecordOf(meeting));
}

bool CAutoSaveFiles::HoldsUnsavedChanges(const Copy& copy)
{
    if (copy.source.isEmpty())
        return true; // an untitled meeting was never saved anywhere
    const QFileInfo source(copy.source);
    if (!source.exists())
        return true;
    return copy.saved > source.lastModified() && Contents(copy.meeting) != Contents(copy.source);
}

std::vector<CAutoSaveFiles::Copy> CAutoSaveFiles::KeepUnsaved()
{
    const QString folder = Folder();
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);

    const QString current = dir.filePath(QString::fromLatin1(CVexdalDoc::AUTO_SAVE_NAME));
    if (QFile::exists(current))
    {
        const QDateTime saved = QFileInfo(current).lastModified();
        const Copy copy{current, QString::fromUtf8(Contents(RecordOf(current))), saved};
        const QString kept =
            dir.filePath(QString::fromLatin1(KEPT_PREFIX) +
                         saved.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + QStringLiteral(".met"));
        if (!HoldsUnsavedChanges(copy))
            Drop(copy);
        else if (QFile::rename(current, kept))
            QFile::rename(RecordOf(current), RecordOf(kept));
    }

    std::vector<Copy> copies;
    const QStringList names = dir.entryList({QString::fromLatin1(KEPT_PREFIX) + QStringLiteral("*.met")},
                                            QDir::Files, QDir::Name | QDir::Reversed);
    for (const QString& name : names)
    {
        const QString meeting = dir.filePath(name);
        Copy copy{meeting, QString::fromUtf8(Contents(RecordOf(meeting))), QFileInfo(meeting).lastModified()};
        if (HoldsUnsavedChanges(copy))
            copies.push_back(std::move(copy));
        else
            Drop(copy);
    }
    return copies;
}

void CAutoSaveFiles::Drop(const Copy& copy)
{
    QFile::remove(copy.meeting);
    QFile::remove(RecordOf(copy.meeting));
}
