#pragma once

#include "document/CAutoSave.h"

class QWidget;

namespace quorvane
{
// Asks whether the changes of an automatic save left by a copy of the program that did not end normally
// are recovered now, discarded, or offered again at the next start.
CAutoSave::Choice AskAboutAutoSave(const CAutoSave::Copy& copy, QWidget* window);
} // namespace quorvane
