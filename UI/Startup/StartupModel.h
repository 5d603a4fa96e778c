#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The Startup-items page's model: nothing listed, nothing being changed.
class StartupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the startup-items model.")

public:
    // Holds the store without owning it.
    explicit StartupModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    // Ids of the jobs whose change is running.
    const QSet<QString> &busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

private:
    AppModel *m_app;
    QSet<QString> m_busy;
};
