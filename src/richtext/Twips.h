#pragma once

namespace quorvane
{
// Documents are laid out at 96 pixels per inch; RTF measures in twips, 1440 to the inch.
constexpr double TWIPS_PER_PIXEL = 15.0;
} // namespace quorvane
