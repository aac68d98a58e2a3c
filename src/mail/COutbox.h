#pragma once

#include "mail/RequestFiles.h"
#include "model/Result.h"

#include <string>

namespace quorvane
{
// The folder where requests wait that were not sent directly: each as NAME.ics and NAME.eml. A name
// already taken gets a number ("task-2"), so nothing in the folder is ever replaced.
class COutbox
{
public:
    explicit COutbox(std::string folder) : m_folder(std::move(folder)) {}

    // The path of the saved mail.
    ResultOf<std::string> Save(const std::string& name, const RequestFiles& files) const;

    const std::string& Folder() const { return m_folder; }

private:
    std::string m_folder;
};
} // namespace quorvane
