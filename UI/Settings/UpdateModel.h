#pragma once

#include "Updates/UpdateInfo.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The update card's model: checks the signed feed and installs a newer release
// when the user asks; nothing is checked by itself. Lives on the main thread.
class UpdateModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QVariant availableVersion READ availableVersion NOTIFY availableChanged)
    Q_PROPERTY(QString notesText READ notesText NOTIFY availableChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(QString current READ current CONSTANT)
    Q_PROPERTY(bool installable READ installable CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the update model.")

public:
    // `terminate` ends the application once the hand-over has started; by
    // default the application's normal quit.
    explicit UpdateModel(QObject *parent = nullptr);
    UpdateModel(std::function<void()> terminate, QObject *parent = nullptr);

    QString status() const { return m_status; }
    Q_SIGNAL void statusChanged();

    // The newer release the last successful check found.
    const std::optional<UpdateInfo> &available() const { return m_available; }
    QVariant availableVersion() const { return m_available ? QVariant(m_available->version) : QVariant(); }
    // The release's notes, one "• " line each; empty without notes.
    QString notesText() const;
    Q_SIGNAL void availableChanged();

    bool busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

    // The running version.
    QString current() const;
    // Whether the program runs from an application bundle, which installing replaces.
    bool installable() const;

    // Both return at once; callers do not start one while busy.
    Q_INVOKABLE void check();
    Q_INVOKABLE void install();

private:
    void setStatus(const QString &status);
    void setBusy(bool busy);
    void setAvailable(const std::optional<UpdateInfo> &release);

    std::function<void()> m_terminate;
    QString m_status = QStringLiteral("Not checked yet");
    std::optional<UpdateInfo> m_available;
    bool m_busy = false;
};
