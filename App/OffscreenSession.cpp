#include "OffscreenSession.h"

#include "AppViews.h"

#include "Platform/SessionBus.h"

OffscreenSession::OffscreenSession(int &argc, char **argv)
{
    // A bus started on the private display would end with it and take the process along.
    SessionBus::settle();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        m_display = VirtualDisplay::start();
        if (m_display)
            qputenv("DISPLAY", m_display->name().toLocal8Bit());
    }
    // The pictures are drawn as on the window's platform, whatever the environment
    // asks for (tests ask for the offscreen one).
    qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    AppViews::drawTextInGreyscale();
    m_app = std::make_unique<QGuiApplication>(argc, argv);
}

OffscreenSession::~OffscreenSession()
{
    // The application's connection to the display goes before the display.
    m_app.reset();
}
