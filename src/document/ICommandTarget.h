#pragma once

#include "document/CommandId.h"

#include <optional>

namespace quorvane
{
struct CommandState
{
    bool enabled = true;
    bool checked = false;
};

// One link of the command route (active view, document, frame, application): the first target that
// handles a command carries it out; a command nobody handles is greyed.
class ICommandTarget
{
public:
    virtual ~ICommandTarget() = default;

    // Empty when this target does not handle the command.
    virtual std::optional<CommandState> QueryCommand(CommandId id) const = 0;
    // Carries the command out; false when this target does not handle it.
    virtual bool ExecuteCommand(CommandId id) = 0;
};
} // namespace quorvane
