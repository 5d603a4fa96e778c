#pragma once

#include "Platform/VirtualDisplay.h"

#include <QGuiApplication>

#include <memory>

// The process set-up of the modes that draw views into pictures. They draw as the
// window does, on an X display: the display given in DISPLAY, else a private
// virtual one. Build it before anything else of Qt's GUI; it owns the
// application object, and the virtual display for as long as that lives.
class OffscreenSession
{
public:
    OffscreenSession(int &argc, char **argv);
    ~OffscreenSession();
    OffscreenSession(const OffscreenSession &) = delete;
    OffscreenSession &operator=(const OffscreenSession &) = delete;

private:
    std::unique_ptr<VirtualDisplay> m_display;
    std::unique_ptr<QGuiApplication> m_app;
};
