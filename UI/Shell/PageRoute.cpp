/*
 * Keeps a page as a name and a category and derives the page and its identity from them on each
 * read. All setters go through route(), which signals once for all four properties and ignores an
 * unchanged pair.
 */
#include "PageRoute.h"

QVariant PageRoute::page() const
{
    const std::optional<Page> page = Page::fromName(m_name, m_category);
    return page ? QVariant::fromValue(*page) : QVariant();
}

void PageRoute::setPage(const QVariant &page)
{
    if (page.metaType() != QMetaType::fromType<Page>()) {
        // Clears both texts, so a value of another type does not leave the previous page in place.
        route(QString(), QString());
        return;
    }
    const Page p = page.value<Page>();
    route(p.name(), p.category());
}

void PageRoute::setName(const QString &name)
{
    route(name, m_category);
}

void PageRoute::setCategory(const QString &category)
{
    route(m_name, category);
}

void PageRoute::route(const QString &name, const QString &category)
{
    if (name == m_name && category == m_category)
        return;
    m_name = name;
    m_category = category;
    emit routeChanged();
}

QString PageRoute::identity() const
{
    const std::optional<Page> page = Page::fromName(m_name, m_category);
    return page ? identityOf(*page) : QString();
}

QString PageRoute::identityOf(const Page &page)
{
    switch (page.kind()) {
    case Page::tweaks:
        // The category is part of the text, so "tweaks-a" and "tweaks-b" count as two pages.
        return QStringLiteral("tweaks-") + page.category();
    case Page::windowsGames:
        return QStringLiteral("windows");
    default:
        return page.name();
    }
}
