#pragma once

#include <functional>
#include <string>

namespace quorvane
{
// Tells the document when the file it has open may have changed on the disk: written, replaced, moved
// away or made again. The window layer watches the file system; without a watch nothing is told.
class IFileWatch
{
public:
    virtual ~IFileWatch() = default;

    // From now on calls changed (on the user-interface thread, once a burst of changes has settled)
    // whenever the file at path may have changed. changed answers false when it cannot attend to it now;
    // it is then called again a little later.
    virtual void Watch(const std::string& path, std::function<bool()> changed) = 0;
    virtual void Stop() = 0;
};
} // namespace quorvane
