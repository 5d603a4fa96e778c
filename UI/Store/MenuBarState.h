#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether the menu-bar extra is shown, shared by the application scene, the
// menu-bar panel and Settings. A change is stored under "menuBar".
class MenuBarState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool value READ value WRITE setValue NOTIFY valueChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store keeps the one menu-bar state.")

public:
    explicit MenuBarState(bool value, QObject *parent = nullptr);

    bool value() const { return m_value; }
    // Setting the value it has already does nothing.
    void setValue(bool value);
    Q_SIGNAL void valueChanged();

private:
    bool m_value;
};
