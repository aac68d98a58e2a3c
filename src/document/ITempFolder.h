#pragma once

#include <string>

// The private per-user folder that holds every temporary file of the program (the automatic save, the
// export copies for printing and mail). Nobody but the user can create, replace or read files in it.
class ITempFolder
{
public:
    virtual ~ITempFolder() = default;

    // The folder's path, made on first use. Empty when no private folder can be had; error then says why.
    virtual std::string Path(std::string& error) = 0;
};
