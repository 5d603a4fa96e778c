#pragma once

#include "Page.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The page router's identity of one page: one text per page, so that a change of
// page (also from one tweak category to another) builds the new page from scratch.
// The page is named by its case and category (the sidebar's entries), or given
// whole as the store's `page`, which sets both at once.
class PageRoute : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariant page READ page WRITE setPage NOTIFY routeChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY routeChanged)
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY routeChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY routeChanged)
    QML_ELEMENT

public:
    using QObject::QObject;

    // The named Page; undefined for a name that is none. Anything but a Page sets no page.
    QVariant page() const;
    void setPage(const QVariant &page);

    // "windowsGames"; "tweaks" with a category.
    QString name() const { return m_name; }
    void setName(const QString &name);

    QString category() const { return m_category; }
    void setCategory(const QString &category);

    // Empty for a name that is none.
    QString identity() const;

    Q_SIGNAL void routeChanged();

    // "monitor", "windows", "tweaks-" followed by the category, ...
    static QString identityOf(const Page &page);

private:
    void route(const QString &name, const QString &category);

    QString m_name;
    QString m_category;
};
