#pragma once

#include "PageHost.h"

#include "Maintenance/CleanCategory.h"
#include "Maintenance/Cleaner.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

// The Cleaner page's model: the last scan's categories, the user's selection, and
// the clean and memory purge with their history entries and toasts. Nothing is
// scanned until the page asks. Lives on the main thread; scans, cleans and the
// purge run on a pool of its own and come back queued. Reaches the store through
// its PageHost.
class CleanerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool purging READ purging NOTIFY purgingChanged)
    Q_PROPERTY(QVariant lastResult READ lastResultValue NOTIFY lastResultChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY categoriesChanged)
    Q_PROPERTY(qint64 selectedBytes READ selectedBytes NOTIFY bytesChanged)
    Q_PROPERTY(qint64 totalBytes READ totalBytes NOTIFY bytesChanged)
    Q_PROPERTY(bool anySelected READ anySelected NOTIFY bytesChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY bytesChanged)
    Q_PROPERTY(QString cleanLabel READ cleanLabel NOTIFY bytesChanged)
    Q_PROPERTY(double selectedShare READ selectedShare NOTIFY bytesChanged)
    Q_PROPERTY(QString headline READ headline NOTIFY headlineChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY lastResultChanged)
    Q_PROPERTY(QString memoryLine READ memoryLine NOTIFY memoryChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the cleaner model.")

public:
    explicit CleanerModel(std::unique_ptr<PageHost> host, QObject *parent = nullptr);
    // Waits for the work still running.
    ~CleanerModel() override;

    // The last scan's categories, in their fixed order.
    const QList<CleanCategory> &categories() const { return m_categories; }
    bool empty() const { return m_categories.isEmpty(); }
    Q_SIGNAL void categoriesChanged();

    // Ids of the categories the user picked.
    const QSet<QString> &selected() const { return m_selected; }
    Q_SIGNAL void selectedChanged();

    bool scanning() const { return m_scanning; }
    Q_SIGNAL void scanningChanged();
    bool cleaning() const { return m_cleaning; }
    Q_SIGNAL void cleaningChanged();
    bool purging() const { return m_purging; }
    Q_SIGNAL void purgingChanged();

    // The sentence that sums up the last clean.
    const std::optional<QString> &lastResult() const { return m_lastResult; }
    QVariant lastResultValue() const { return m_lastResult ? QVariant(*m_lastResult) : QVariant(); }
    Q_SIGNAL void lastResultChanged();

    // The bytes of the selected categories (a selected id without a category adds
    // nothing) and of all of them.
    qint64 selectedBytes() const;
    bool anySelected() const { return selectedBytes() > 0; }
    qint64 totalBytes() const;
    Q_SIGNAL void bytesChanged();

    // The page's texts.
    QString selectedText() const;
    QString cleanLabel() const;
    double selectedShare() const;
    QString headline() const;
    Q_SIGNAL void headlineChanged();
    // The last clean's sentence, or the hint before the first one.
    QString summary() const;
    // The memory card's line, from the sampler's latest snapshot.
    QString memoryLine() const;
    Q_SIGNAL void memoryChanged();

    // Rescans in the background. The first scan's result selects the recommended
    // categories that hold something, as does every scan while nothing is selected.
    Q_INVOKABLE void scan();
    // Moves the selected categories that hold items to the Trash, records one
    // line per category with its real outcome, then rescans. Nothing without items.
    Q_INVOKABLE void clean();
    // Runs /usr/sbin/purge as administrator and records memory in use before and after.
    Q_INVOKABLE void freeMemory();
    // Switches one category in or out of the selection.
    Q_INVOKABLE void toggle(const QString &id);

private:
    void published(const QList<CleanCategory> &categories);
    void cleaned(const QList<CleanCategory> &cleaned, const Cleaner::CleanResult &result);
    void purged(double before, double after, const std::optional<QString> &error);
    void setSelected(const QSet<QString> &ids);
    void setScanning(bool on);
    void setCleaning(bool on);
    void setPurging(bool on);

    std::unique_ptr<PageHost> m_host;
    QList<CleanCategory> m_categories;
    QSet<QString> m_selected;
    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_purging = false;
    std::optional<QString> m_lastResult;
    // Last, so that its work ends while everything above still exists.
    QThreadPool m_pool;
};
