#pragma once

namespace quorvane
{
// Shown while a mail goes to the sendmail program, which may wait long for a server that does not
// answer: the window keeps being drawn and the user can cancel.
class ISendingProgress
{
public:
    virtual ~ISendingProgress() = default;

    virtual void Begin() = 0;
    // Called often while the program runs, with the seconds since it started; false cancels the sending.
    virtual bool Continue(double seconds) = 0;
    virtual void End() = 0;
};
} // namespace quorvane
