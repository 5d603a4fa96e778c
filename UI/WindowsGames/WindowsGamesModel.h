#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The Windows-games page's model. Nothing is scanned until the page asks.
class WindowsGamesModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installingRosetta READ installingRosetta NOTIFY installingRosettaChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the Windows-games model.")

public:
    // Holds the store without owning it.
    explicit WindowsGamesModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    bool installingRosetta() const { return m_installingRosetta; }
    Q_SIGNAL void installingRosettaChanged();

private:
    AppModel *m_app;
    bool m_installingRosetta = false;
};
