#pragma once

#include "Maintenance/CleanCategory.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AppModel;

// The Cleaner page's model. Nothing is scanned until the page asks.
class CleanerModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(bool cleaning READ cleaning NOTIFY cleaningChanged)
    Q_PROPERTY(bool purging READ purging NOTIFY purgingChanged)
    Q_PROPERTY(QVariant lastResult READ lastResultValue NOTIFY lastResultChanged)
    QML_ELEMENT
    QML_UNCREATABLE("The store builds the cleaner model.")

public:
    // Holds the store without owning it.
    explicit CleanerModel(AppModel *app, QObject *parent = nullptr);

    AppModel *app() const { return m_app; }

    // The last scan's categories, in their fixed order.
    const QList<CleanCategory> &categories() const { return m_categories; }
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

private:
    AppModel *m_app;
    QList<CleanCategory> m_categories;
    QSet<QString> m_selected;
    bool m_scanning = false;
    bool m_cleaning = false;
    bool m_purging = false;
    std::optional<QString> m_lastResult;
};
