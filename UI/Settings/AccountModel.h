#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The account card's model: signed out, no sign-in under way, no message.
class AccountModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool waiting READ waiting NOTIFY waitingChanged)
    Q_PROPERTY(QVariant message READ messageValue NOTIFY messageChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the account model.")

public:
    explicit AccountModel(QObject *parent = nullptr);

    bool waiting() const { return m_waiting; }
    Q_SIGNAL void waitingChanged();

    const std::optional<QString> &message() const { return m_message; }
    QVariant messageValue() const { return m_message ? QVariant(*m_message) : QVariant(); }
    Q_SIGNAL void messageChanged();

private:
    bool m_waiting = false;
    std::optional<QString> m_message;
};
