#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The state behind game boost: the game scan and the games boosted automatically.
class BoostModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QStringList autoBoost READ autoBoost NOTIFY autoBoostChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the boost model.")

public:
    // Holds the store without owning it.
    explicit BoostModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    bool scanning() const { return m_scanning; }
    Q_SIGNAL void scanningChanged();

    // Bundle paths of the games boosted when they launch.
    QStringList autoBoost() const { return m_autoBoost; }
    Q_SIGNAL void autoBoostChanged();

private:
    AppModel *m_app;
    bool m_scanning = false;
    QStringList m_autoBoost;
};
