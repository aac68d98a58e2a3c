#pragma once

#include <memory>

class QGuiApplication;

namespace quorvane
{
// The GUI application that fonts, pictures and painting need, for the subcommands that read or print rich
// text. No display is needed: unless the environment names a platform, the offscreen one serves.
class GuiSession
{
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

private:
    int m_argc = 1;
    char m_name[17] = "quorvane-convert";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_application;
};
} // namespace quorvane
