#pragma once

#include "Monitor/CrashGroup.h"

#include <QList>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The crash page's model. Built empty and idle; the page starts the scans.
class CrashModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the crash model.")

public:
    explicit CrashModel(QObject *parent = nullptr);

    // The groups of the last finished scan, newest group first.
    const QList<CrashGroup> &groups() const { return m_groups; }
    Q_SIGNAL void groupsChanged();

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();

private:
    QList<CrashGroup> m_groups;
    bool m_loading = false;
};
