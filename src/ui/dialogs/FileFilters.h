#pragma once

#include <QStringList>

#include <string>

namespace quorvane
{
// Turns a filter of the form "Name (*.a)|*.a|Other (*.b;*.c)|*.b;*.c||" into the name filters of a Qt file
// dialog, one per pair: "Name (*.a)", "Other (*.b *.c)". "*.*" means every file, as "*" does here.
QStringList QtNameFilters(const std::string& filter);
} // namespace quorvane
