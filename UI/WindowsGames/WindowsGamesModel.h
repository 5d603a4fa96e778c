#pragma once

#include "PageHost.h"

#include "Boost/CompatTool.h"
#include "Boost/WineBottle.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The Windows-games page's model: the last scan's tools and bottles, and the
// Rosetta 2 install with its history entry and toast. Nothing is scanned until
// the page asks. Lives on the main thread; scans and the install run on a pool of
// its own and come back queued. Reaches the store through its PageHost.
class WindowsGamesModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool installingRosetta READ installingRosetta NOTIFY installingRosettaChanged)
    Q_PROPERTY(bool rosettaMissing READ rosettaMissing NOTIFY rosettaMissingChanged)
    Q_PROPERTY(bool noBottles READ noBottles NOTIFY bottlesChanged)
    Q_PROPERTY(QString bottlesLabel READ bottlesLabel NOTIFY bottlesChanged)
    Q_PROPERTY(QVariantList guide READ guideList CONSTANT)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the Windows-games model.")

public:
    explicit WindowsGamesModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    // Waits for the work still running.
    ~WindowsGamesModel() override;

    // The last scan's tools, in their fixed order, and bottles; empty before it.
    const QList<CompatTool> &tools() const { return m_tools; }
    Q_SIGNAL void toolsChanged();
    const QList<WineBottle> &bottles() const { return m_bottles; }
    bool noBottles() const { return m_bottles.isEmpty(); }
    QString bottlesLabel() const;
    Q_SIGNAL void bottlesChanged();

    // The icon file of a tool found as an application bundle; empty when it has none.
    QString iconOf(const QString &toolId) const { return m_icons.value(toolId); }

    bool installingRosetta() const { return m_installingRosetta; }
    Q_SIGNAL void installingRosettaChanged();

    // Apple silicon whose hardware details say Rosetta 2 is missing; not while
    // that is undetermined.
    bool rosettaMissing() const;
    Q_SIGNAL void rosettaMissingChanged();

    // The guide cards: each a map of "title" and "text".
    QVariantList guideList() const;

    // Rescans tools and bottles in the background; the last scan to finish wins.
    Q_INVOKABLE void load();
    // Runs softwareupdate's Rosetta install as administrator, records it, shows
    // its toast and reads the hardware details again, whatever the outcome.
    Q_INVOKABLE void installRosetta();
    // Opens a bottle's folder in the Finder; false for an unknown bottle.
    Q_INVOKABLE bool openFolder(const QString &bottleId);

    // Blocks until the scans and the install started so far have finished; their
    // results are then queued for the main thread (tests).
    void wait();

private:
    void loaded(const QList<CompatTool> &tools, const QList<WineBottle> &bottles, const QHash<QString, QString> &icons);
    void installed(const std::optional<QString> &error);
    void setInstallingRosetta(bool on);
    void hardwareChanged();

    std::unique_ptr<PageHost> m_host;
    QList<CompatTool> m_tools;
    QList<WineBottle> m_bottles;
    QHash<QString, QString> m_icons; // tool id -> icon file
    bool m_installingRosetta = false;
    bool m_rosettaMissing = false;
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
