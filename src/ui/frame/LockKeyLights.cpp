#include "ui/frame/LockKeyLights.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#ifdef QUORVANE_HAS_XKB
// Xlib defines macros such as KeyPress and None, so it comes after every Qt header.
#include <X11/XKBlib.h>

namespace quorvane
{
#endif

std::optional<LockLights> LockKeyLights()
{
#ifdef QUORVANE_HAS_XKB
    const auto* x11 =
        qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display* display = x11 == nullptr ? nullptr : x11->display();
    if (display == nullptr)
        return std::nullopt;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return std::nullopt;
    LockLights lights{};
    constexpr std::array<const char*, 3> NAMES = {"Caps Lock", "Num Lock", "Scroll Lock"};
    for (std::size_t i = 0; i < NAMES.size(); ++i)
    {
        // An indicator the keyboard map does not name stays off.
        const Atom name = XInternAtom(display, NAMES[i], True);
        Bool on = False;
        if (name != 0 && XkbGetNamedIndicator(display, name, nullptr, &on, nullptr, nullptr))
            lights[i] = on != False;
    }
    return lights;
#else
    return std::nullopt;
#endif
}
} // namespace quorvane
