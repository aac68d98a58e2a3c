/*
 * Sends messages to one handler shared by the whole program, or to standard error without one.
 */
#include "model/MessageBox.h"

#include <iostream>
#include <utility>

namespace
{
MessageBox::Handler& InstalledHandler()
{
    // Created on first use, so it exists even during static initialisation.
    static MessageBox::Handler handler;
    return handler;
}
} // namespace

void MessageBox::Show(const std::string& text, const std::string& caption, Icon icon)
{
    const Handler& handler = InstalledHandler();
    if (handler)
        handler(text, caption, icon);
    else
        std::cerr << caption << ": " << text << '\n';
}

MessageBox::Handler MessageBox::SetHandler(Handler handler)
{
    return std::exchange(InstalledHandler(), std::move(handler));
}
