#pragma once

#include "mail/ISendingProgress.h"

#include <QProgressDialog>

#include <functional>
#include <memory>

class QWidget;

namespace quorvane
{
// While a request goes to the mail program: the window keeps being drawn, and after a moment a progress
// window with Cancel, modal to the main window, lets the user give up. Until it shows, what the user does
// waits, so no second command starts in the middle of the first.
class CSendingProgress : public ISendingProgress
{
public:
    // owner: the window the progress belongs to (asked when it is shown; may be none).
    explicit CSendingProgress(std::function<QWidget*()> owner, int delayMilliseconds = 1000);
    ~CSendingProgress() override;
    CSendingProgress(const CSendingProgress&) = delete;
    CSendingProgress& operator=(const CSendingProgress&) = delete;

    void Begin() override;
    bool Continue(double seconds) override;
    void End() override;

private:
    std::function<QWidget*()> m_owner;
    int m_delay;
    std::unique_ptr<QProgressDialog> m_dialog;
};
} // namespace quorvane
