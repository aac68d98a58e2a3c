#pragma once

#include "platform/ITempFolder.h"

#include <string>

namespace quorvane
{
// The user's private temporary folder: "quorvane" under $XDG_RUNTIME_DIR when that is a folder of the
// user's own, else "quorvane-UID" under the system temporary folder ($TMPDIR, else /tmp). It must be a
// real folder (not a symbolic link) owned by the user with mode 0700. When that name is taken by anything
// else, the same name followed by "-2" is used instead, so every run of the program finds its files in
// one of two known places; when both are taken there is no private folder, and the failure says why.
// The path is kept for the object's life.
class CPrivateTempFolder : public ITempFolder
{
public:
    CPrivateTempFolder() = default;
    // Looks only under the given base folder (tests).
    explicit CPrivateTempFolder(std::string baseFolder);

    ResultOf<std::string> Path() override;

    // The name tried when the usual one is taken.
    static std::string SecondName(const std::string& usual) { return usual + "-2"; }

private:
    std::string m_baseFolder;
    std::string m_path;
};
} // namespace quorvane
