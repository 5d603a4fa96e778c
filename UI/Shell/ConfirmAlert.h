#pragma once

#include "Tweaks/TweakDefinition.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The alert the window raises before switching on a risky tweak: the message for
// the tweak waiting for confirmation.
class ConfirmAlert : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString message READ message NOTIFY itemChanged)
    QML_ELEMENT

public:
    using QObject::QObject;

    // The TweakItem waiting; anything else is none.
    QVariant item() const { return m_item; }
    void setItem(const QVariant &item);
    Q_SIGNAL void itemChanged();

    // Empty without a tweak.
    QString message() const;

    // The tweak's confirmation text when it has one, else its caution, else the
    // generic line for a high-risk tweak.
    static QString messageOf(const TweakDefinition &def);

private:
    QVariant m_item;
};
