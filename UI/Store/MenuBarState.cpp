/*
 * Holds one flag and, on a real change, announces it before writing it to the application
 * settings.
 */
#include "MenuBarState.h"

#include "AppSettings.h"

MenuBarState::MenuBarState(bool value, QObject *parent)
    : QObject(parent)
    , m_value(value)
{
}

void MenuBarState::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
    AppSettings::instance()->write(QStringLiteral("menuBar"), value);
}
