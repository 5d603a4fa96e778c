#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The Network page's model. Nothing is read until the page asks.
class NetworkModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant service READ serviceValue NOTIFY serviceChanged)
    Q_PROPERTY(QVariant device READ deviceValue NOTIFY serviceChanged)
    Q_PROPERTY(QStringList dns READ dns NOTIFY dnsChanged)
    Q_PROPERTY(bool benchmarking READ benchmarking NOTIFY benchmarkingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the network model.")

public:
    // Holds the store without owning it.
    explicit NetworkModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    // The active network service and its interface; absent until loaded.
    const std::optional<QString> &service() const { return m_service; }
    const std::optional<QString> &device() const { return m_device; }
    QVariant serviceValue() const { return m_service ? QVariant(*m_service) : QVariant(); }
    QVariant deviceValue() const { return m_device ? QVariant(*m_device) : QVariant(); }
    Q_SIGNAL void serviceChanged();

    QStringList dns() const { return m_dns; }
    Q_SIGNAL void dnsChanged();

    bool benchmarking() const { return m_benchmarking; }
    Q_SIGNAL void benchmarkingChanged();
    bool busy() const { return m_busy; }
    Q_SIGNAL void busyChanged();

private:
    AppModel *m_app;
    std::optional<QString> m_service;
    std::optional<QString> m_device;
    QStringList m_dns;
    bool m_benchmarking = false;
    bool m_busy = false;
};
