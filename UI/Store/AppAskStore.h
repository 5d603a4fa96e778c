#pragma once

#include "AppAgentStore.h"
#include "AskStore.h"

class AppModel;

// The central store as the Ask panel reaches it. Holds the store without owning
// it; used on the main thread, like the store itself.
class AppAskStore : public AskStore
{
public:
    explicit AppAskStore(AppModel &app)
        : m_app(app)
        , m_agent(app)
    {
    }

    QList<TweakItem> items() const override;
    const AgentStore &agent() const override { return m_agent; }
    void confirmAndApply(const TweakItem &item) override;
    void apply(const TweakItem &item, const Done &done) override;
    void runHealth() override;
    void setPage(const Page &page) override;
    void setSearch(const QString &text) override;
    void setOnlyRecommended(bool on) override;
    void openPanel() override;

private:
    AppModel &m_app;
    AppAgentStore m_agent;
};
