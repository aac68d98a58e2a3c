#pragma once

namespace quorvane
{
// Lets the process keep memory it frees for its next allocations instead of handing it back to the system
// at once. Painting a PDF allocates and frees the same few hundred kilobytes of compression buffers for
// every page; handed back, they are mapped in and cleared again page after page, which took over a third
// of the time of a long PDF. What is kept stays below a fixed bound.
void KeepFreedMemory();
} // namespace quorvane
