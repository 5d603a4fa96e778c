/*
 * Forwards each request of the Ask panel to the store with one call and keeps no state of its own.
 */
#include "AppAskStore.h"

#include "AppModel.h"

QList<TweakItem> AppAskStore::items() const
{
    return m_app.items();
}

void AppAskStore::confirmAndApply(const TweakItem &item)
{
    m_app.toggle(item);
}

void AppAskStore::apply(const TweakItem &item, const Done &done)
{
    // A batch of one item; true means apply, and done goes along to the tweak store.
    m_app.perform({item}, true, done);
}

void AppAskStore::runHealth()
{
    m_app.runHealth();
}

void AppAskStore::setPage(const Page &page)
{
    m_app.setPage(page);
}

void AppAskStore::setSearch(const QString &text)
{
    m_app.setSearch(text);
}

void AppAskStore::setOnlyRecommended(bool on)
{
    m_app.setOnlyRecommended(on);
}

void AppAskStore::openPanel()
{
    m_app.setZorOpen(true);
}
