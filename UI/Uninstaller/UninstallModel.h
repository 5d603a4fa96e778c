#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The Uninstaller page's model. Nothing is listed until the page asks.
class UninstallModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool working READ working NOTIFY workingChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the uninstaller model.")

public:
    // Holds the store without owning it.
    explicit UninstallModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    // Paths of the leftovers that go to the Trash with the application.
    const QSet<QString> &chosen() const { return m_chosen; }
    Q_SIGNAL void chosenChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();
    bool working() const { return m_working; }
    Q_SIGNAL void workingChanged();

    QString search() const { return m_search; }
    void setSearch(const QString &text);
    Q_SIGNAL void searchChanged();

private:
    AppModel *m_app;
    QSet<QString> m_chosen;
    bool m_loading = false;
    bool m_working = false;
    QString m_search;
};
