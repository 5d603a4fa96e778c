#pragma once

#include "Page.h"
#include "TweakItem.h"

#include "Tweaks/TweakEngine.h"

#include <QList>
#include <QString>

#include <functional>

class AgentStore;

// What the Ask panel reaches of the application's central store: the tweak items
// its suggestion buttons act on, the pages they open, and what the assistant reads.
// The store answers on the main thread, where the panel's model lives; tests may
// give one of their own.
class AskStore
{
public:
    using Errors = TweakEngine::Results;
    using Done = std::function<void(const Errors &)>;

    virtual ~AskStore() = default;

    // The tweak items, in catalog order.
    virtual QList<TweakItem> items() const = 0;
    // The store as the assistant reads it; lives as long as this host.
    virtual const AgentStore &agent() const = 0;

    // Applies the item after the window's confirmation; the answer is the window's.
    virtual void confirmAndApply(const TweakItem &item) = 0;
    // Applies the item at once; `done` gets the error text of each failed tweak.
    virtual void apply(const TweakItem &item, const Done &done) = 0;
    // Starts a health check in the background.
    virtual void runHealth() = 0;

    virtual void setPage(const Page &page) = 0;
    // The Tweaks page's search text and its "recommended only" filter.
    virtual void setSearch(const QString &text) = 0;
    virtual void setOnlyRecommended(bool on) = 0;
    // Opens the Ask panel beside the page.
    virtual void openPanel() = 0;
};
