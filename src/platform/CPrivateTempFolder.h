#pragma once

#include "document/ITempFolder.h"

#include <string>

// The user's private temporary folder: "quorvane" under $XDG_RUNTIME_DIR when that is a folder of the
// user's own, else "quorvane-UID" under the system temporary folder ($TMPDIR, else /tmp). It must be a
// real folder (not a symbolic link) owned by the user with mode 0700; when the name is taken by anything
// else, a fresh uniquely named folder is made beside it instead. The path is kept for the object's life.
class CPrivateTempFolder : public ITempFolder
{
public:
    CPrivateTempFolder() = default;
    // Looks only under the given base folder (tests).
    explicit CPrivateTempFolder(std::string baseFolder);

    std::string Path(std::string& error) override;

private:
    std::string m_baseFolder;
    std::string m_path;
};
