#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

// A transient message at the bottom of the window. Every toast is made anew with
// a fresh identity, so the window's timer of an older one never removes it.
class Toast
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString text MEMBER text CONSTANT)
    Q_PROPERTY(bool isError MEMBER isError CONSTANT)
    QML_VALUE_TYPE(toast)

public:
    QUuid id;
    QString text;
    bool isError = false;

    static Toast plain(const QString &text) { return make(text, false); }
    static Toast error(const QString &text) { return make(text, true); }
    static Toast make(const QString &text, bool isError) { return Toast{QUuid::createUuid(), text, isError}; }

    // How long the window shows it: 8 s for an error, else 4 s.
    int seconds() const { return isError ? 8 : 4; }
    QString idText() const { return id.toString(QUuid::WithoutBraces); }

    friend bool operator==(const Toast &, const Toast &) = default;
};

Q_DECLARE_METATYPE(Toast)
