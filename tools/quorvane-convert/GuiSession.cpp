/*
 * Picks the offscreen platform if none is named, then creates the application, which reads that
 * choice.
 */
#include "GuiSession.h"

#include <QGuiApplication>

namespace quorvane
{
GuiSession::GuiSession()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    m_application = std::make_unique<QGuiApplication>(m_argc, m_argv);
}

GuiSession::~GuiSession() = default;
} // namespace quorvane
