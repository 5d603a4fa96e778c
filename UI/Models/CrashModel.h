#pragma once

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

    bool loading() const { return m_loading; }
    Q_SIGNAL void loadingChanged();

private:
    bool m_loading = false;
};
