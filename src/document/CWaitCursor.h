#pragma once

#include "document/IUserInteraction.h"

namespace quorvane
{
// Shows the wait cursor for the lifetime of the object.
class CWaitCursor
{
public:
    explicit CWaitCursor(IUserInteraction& user) : m_user(user) { m_user.BeginWaitCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    ~CWaitCursor() { m_user.EndWaitCursor(); }

private:
    IUserInteraction& m_user;
};
} // namespace quorvane
