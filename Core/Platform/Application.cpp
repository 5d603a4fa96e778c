/*
 * Keeps the process-wide desktop state in one object and turns requests into Qt calls. A policy
 * change is only stored and signalled here; activation and the window query go through the
 * top-level windows, which need a QGuiApplication.
 */
#include "Application.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <algorithm>

Application &Application::shared()
{
    static Application *app = new Application;
    return *app;
}

void Application::setPolicy(Policy policy)
{
    if (policy == m_policy)
        return;
    m_policy = policy;
    emit policyChanged();
}

void Application::activate()
{
    // Counted and signalled even without a GUI.
    ++m_activations;
    // Linux has no Dock: coming to the front means raising the visible windows.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        for (QWindow *window : QGuiApplication::topLevelWindows()) {
            if (window->isVisible()) {
                window->raise();
                window->requestActivate();
            }
        }
    }
    emit activated();
}

void Application::terminate()
{
    m_terminating = true;
    QCoreApplication::quit();
}

bool Application::mainWindowVisible() const
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    // Popup and tool types contain the Qt::Window bit too, so the whole type is compared.
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWindow *w) { return w->isVisible() && w->type() == Qt::Window; });
}
