#pragma once

#include "document/CommandId.h"

#include <QKeySequence>

#include <array>
#include <span>

namespace quorvane
{
// One command as the menus, the toolbar and the keyboard offer it.
struct CommandInfo
{
    CommandId id;
    const char* text;                      // menu text with its mnemonic; empty when there is no menu item
    std::array<const char*, 2> keys;       // accelerators in portable text ("Ctrl+Z"); nullptr ends the list
    QKeySequence::StandardKey standardKey; // the desktop's own shortcut for the command, if it has one
    const char* prompt;                    // status bar text while the item or button is highlighted
    const char* tip;                       // tool tip; empty: the menu text
    const char* icon;                      // theme icon name (ThemeIcon); empty for none
};

// Every command of the main window, in menu order where it has a menu item.
std::span<const CommandInfo> Commands();
// The command's entry; nullptr for the recent files, which are made as the File menu opens.
const CommandInfo* FindCommand(CommandId id);
// Whether the command's menu item and button show a state that is on or off.
bool IsCheckable(CommandId id);
} // namespace quorvane
