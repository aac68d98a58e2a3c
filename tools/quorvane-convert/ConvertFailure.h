#pragma once

#include "model/Result.h"

#include <string>
#include <utility>

namespace quorvane
{
// A failure the tool finds itself: a bad command line, bad JSON, an output stream that cannot be written.
inline Failure ConvertFailure(FailureKind kind, std::string text, std::string reason = {})
{
    return {kind, std::move(text), "quorvane-convert", MessageIcon::Warning, std::move(reason)};
}

// The memory an operation needs cannot be had; nothing was written.
inline Failure OutOfMemory()
{
    return ConvertFailure(FailureKind::OutOfMemory, "Out of Memory");
}
} // namespace quorvane
