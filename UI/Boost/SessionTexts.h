#pragma once

#include "Boost/BoostSession.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class BoostModel;

// The texts of the running boost session, shared by the Boost page's session
// card and the menu-bar panel, and the page's note on what ending a session
// puts back. They follow the model's session and its clock.
class SessionTexts : public QObject
{
    Q_OBJECT
    Q_PROPERTY(BoostModel *boost READ boost WRITE setBoost NOTIFY boostChanged)
    Q_PROPERTY(bool live READ live NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString names READ names NOTIFY changed)
    Q_PROPERTY(QString panelLine READ panelLine NOTIFY changed)
    Q_PROPERTY(QString note READ note CONSTANT)
    QML_ELEMENT

public:
    using QObject::QObject;

    BoostModel *boost() const { return m_boost; }
    void setBoost(BoostModel *boost);
    Q_SIGNAL void boostChanged();

    bool live() const;
    // "Boosting " and the game's name; empty with no session.
    QString title() const;
    QString status() const;
    QString names() const;
    QString panelLine() const;
    QString note() const;
    Q_SIGNAL void changed();

    // "3 background apps slowed down · Mac kept awake · 0:12:05".
    static QString statusLine(const BoostSession::State &session, const QString &elapsed);
    // Each slowed name once, sorted, joined by ", "; empty when nothing was slowed.
    static QString namesLine(const QList<BoostSession::Throttled> &throttled);
    // The panel's line: "3 apps slowed · 0:12:05" ("apps" whatever the count).
    static QString panelText(const BoostSession::State &session, const QString &elapsed);
    // What the options card says about the way back; it promises the put-back only
    // where the system allows it.
    static QString noteText(bool canRestore);

private:
    QPointer<BoostModel> m_boost;
};
