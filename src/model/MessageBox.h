#pragma once

#include "model/MessageIcon.h"

#include <functional>
#include <string>

// The one place where code below the user interface shows a message to the user. The window layer
// installs a handler that opens a modal box; tests install one that records text and caption.
class MessageBox
{
public:
    using Icon = quorvane::MessageIcon;

    using Handler = std::function<void(const std::string& text, const std::string& caption, Icon icon)>;

    // Shows an informational message with an OK button (modal, no owner window).
    static void Show(const std::string& text, const std::string& caption, Icon icon = Icon::Warning);

    // Installs a handler and returns the previous one; an empty handler restores the default, which
    // writes the message to standard error.
    static Handler SetHandler(Handler handler);
};
