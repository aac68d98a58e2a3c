#pragma once

namespace quorvane
{
// The formats besides RTF that the minutes are exported to: made from the RTF minutes, read back into a
// rich-text document and written by that document's own writers.
enum class MinutesFormat
{
    Odt,
    Html,
    Markdown
};
} // namespace quorvane
