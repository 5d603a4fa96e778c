#pragma once

#include "Updates/UpdateInfo.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The update card's model. Nothing is checked until the user asks.
class UpdateModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QVariant availableVersion READ availableVersion NOTIFY availableChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the update model.")

public:
    explicit UpdateModel(QObject *parent = nullptr);

    QString status() const { return m_status; }
    Q_SIGNAL void statusChanged();

    // The newer release the last check found.
    const std::optional<UpdateInfo> &available() const { return m_available; }
    QVariant availableVersion() const { return m_available ? QVariant(m_available->version) : QVariant(); }
    Q_SIGNAL void availableChanged();

    bool busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

private:
    QString m_status = QStringLiteral("Not checked yet");
    std::optional<UpdateInfo> m_available;
    bool m_busy = false;
};
