#pragma once

#include "ui/frame/CAutoSaveFiles.h"

class CVexdalDoc;
namespace quorvane
{
class IUserInteraction;
} // namespace quorvane
class QWidget;

// At start-up, for each automatic save that holds changes its meeting file lacks (left by a copy of the
// program that did not end normally), the user chooses: Recover loads it in place of the file, marked
// changed, and keeps it until the next save; Discard deletes it; Decide Later keeps it for the next start.
class CAutoSaveRecovery
{
public:
    enum class Choice
    {
        Recover,
        Discard,
        Later
    };

    CAutoSaveRecovery(CVexdalDoc& doc, quorvane::IUserInteraction& user, CAutoSaveFiles& files);

    void Offer(QWidget* window);

private:
    static Choice Ask(const CAutoSaveFiles::Copy& copy, QWidget* window);
    // False when the copy cannot be read; it is kept then.
    bool Recover(const CAutoSaveFiles::Copy& copy);

    CVexdalDoc& m_doc;
    quorvane::IUserInteraction& m_user;
    CAutoSaveFiles& m_files;
};
