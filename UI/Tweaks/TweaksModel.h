#pragma once

#include "StoreWatcher.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The Tweaks page of one category ("All" for every tweak): its header's title and
// subtitle, and its two batch buttons, which undo every tweak this program applied
// or apply every recommended tweak that is still pending. The search text and the
// filters are the store's, which the assistant sets too; the rows are the page's
// TweakListModel.
class TweaksModel : public StoreWatcher
{
    Q_OBJECT
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY categoryChanged)
    Q_PROPERTY(QString title READ title NOTIFY categoryChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY categoryChanged)
    Q_PROPERTY(bool canRestoreAll READ canRestoreAll NOTIFY batchesChanged)
    Q_PROPERTY(bool canApplyRecommended READ canApplyRecommended NOTIFY batchesChanged)
    QML_ELEMENT

public:
    explicit TweaksModel(QObject *parent = nullptr);

    QString category() const { return m_category; }
    void setCategory(const QString &category);
    Q_SIGNAL void categoryChanged();

    // "All tweaks" for every category, else the category itself.
    QString title() const;
    QString subtitle() const;

    // Neither while a batch of several tweaks runs, nor with nothing to hand over.
    bool canRestoreAll() const;
    bool canApplyRecommended() const;
    Q_SIGNAL void batchesChanged();

    // The store's lists as they stand at the press, as one batch each.
    Q_INVOKABLE void restoreAll();
    Q_INVOKABLE void applyRecommended();

protected:
    void watch(AppModel *model) override;

private:
    QString m_category = QStringLiteral("All");
};
