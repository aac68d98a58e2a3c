/*
 * Swaps in a message box handler that appends each call's text, caption and icon to a list tests
 * can compare, and puts the previous handler back on destruction.
 */
#pragma once

#include "model/MessageBox.h"

#include <string>
#include <vector>

// Records every message box shown while it lives, instead of showing it.
class MessageRecorder
{
public:
    struct Message
    {
        std::string text;
        std::string caption;
        MessageBox::Icon icon;
        bool operator==(const Message&) const = default;
    };

    MessageRecorder()
        : m_previous(MessageBox::SetHandler(
              [this](const std::string& text, const std::string& caption, MessageBox::Icon icon) {
                  m_messages.push_back({text, caption, icon});
              }))
    {
    }
    // The installed handler holds this object's address, so a copy would not receive messages, and
    // its destructor would restore the previous handler a second time.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    ~MessageRecorder() { MessageBox::SetHandler(std::move(m_previous)); }

    const std::vector<Message>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<Message> m_messages;
    MessageBox::Handler m_previous;
};
