#pragma once

#include "model/DateTime.h"

#include <string>

namespace quorvane
{
// "2026-01-19": sorts as text in date order, for the register's columns and the tool's output.
std::string IsoDate(const DateTime& date);
// "2026-01-19 10:00".
std::string IsoDateTime(const DateTime& date);
} // namespace quorvane
