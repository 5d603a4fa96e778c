/*
 * Provides two AgentStore implementations for agent tests and helpers that wait for an agent's
 * answer. One store returns whatever the test wrote into its fields. The other reads a real
 * engine, profile and sampler as it is constructed, and creates no simulated Mac itself, so the
 * test's world has to exist before it. Questions to the agent come back as futures; the helpers
 * pass them through one function that keeps the caller's event loop turning, then unwrap the
 * answer or the error text.
 */
#pragma once

#include "AssistantWorld.h"

#include "Assistant/AgentStore.h"
#include "Assistant/ZorAgent.h"
#include "System/AIError.h"
#include "Tweaks/ActionFactory.h"
#include "Monitor/HealthChecks.h"
#include "Monitor/SystemSampler.h"
#include "Tweaks/Catalog.h"
#include "Tweaks/TweakEngine.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QJsonDocument>

// Four tweaks covering every state a catalog line can show.
inline const QByteArray kAgentCatalog = R"([
  {"id": "mouse-accel-off", "name": "Turn off mouse acceleration", "category": "Input", "recommended": true,
   "description": "The pointer moves as far as the mouse does, however fast.",
   "why": "Aim stays the same in shooters.",
   "actions": [{"type": "defaults", "domain": "NSGlobalDomain", "key": "com.apple.mouse.linear", "value": true,
                "absentMeans": false}]},
  {"id": "low-power", "name": "Low Power Mode", "category": "Power", "risk": "medium", "persistent": false,
   "description": "Slows the processor to save battery.",
   "actions": [{"type": "pmset", "setting": "lowpowermode", "value": 1, "revertValue": 0}]},
  {"id": "tcp-delayed-ack", "name": "Turn off TCP delayed ACK", "category": "Network", "risk": "HIGH",
   "logout": true, "persistent": false, "caution": "Uses a little more upload.",
   "description": "Acknowledges every packet at once.",
   "actions": [{"type": "sysctl", "name": "net.inet.tcp.delayed_ack", "value": 0}]},
  {"id": "metal-hud", "name": "Show the Metal HUD", "category": "Gaming", "risk": "high",
   "description": "Frame rate and frame times over every Metal game.",
   "actions": [{"type": "defaults", "domain": "NSGlobalDomain", "key": "MetalForceHudEnabled", "value": true,
                "absentMeans": false}]}
])";

// A store whose every answer the test sets.
class FixedStore : public AgentStore
{
public:
    // Tests write these fields directly. The getters return copies, so a later change shows at the
    // next call but not in a value already handed out.
    SystemProfile fixedProfile;
    HardwareDetails fixedHardware;
    QList<Item> fixedItems;
    QList<ChangeEntry> fixedHistory;
    HealthReport fixedHealth;
    SystemSnapshot fixedSnapshot;
    QList<ProcessLoad> fixedProcesses;

    SystemProfile profile() const override { return fixedProfile; }
    HardwareDetails hardware() const override { return fixedHardware; }
    QList<Item> items() const override { return fixedItems; }
    QList<ChangeEntry> history() const override { return fixedHistory; }
    HealthReport health() const override { return fixedHealth; }
    SystemSnapshot snapshot() const override { return fixedSnapshot; }
    QList<ProcessLoad> topProcesses() const override { return fixedProcesses; }

    // Items of the tweaks a JSON catalog text defines, none applied.
    void setCatalog(const QByteArray &json)
    {
        // A second call replaces the catalog, and flags set earlier through item() go with the old
        // items.
        fixedItems.clear();
        for (const TweakDefinition &def : Catalog::decode(json)) {
            QList<ActionPtr> actions;
            for (const ActionDefinition &a : def.actions)
                actions.append(ActionFactory::make(a));
            // The last three values are applied, byZorvek and unfit, in the order
            // SimStore::refresh() fills them from the engine.
            fixedItems.append({std::make_shared<const Tweak>(def, actions), false, false, std::nullopt});
        }
    }
    // Returns a reference into fixedItems so a test can change flags in place; it dangles once
    // setCatalog() runs again. An unknown id throws, so a mistyped one fails the test at once.
    Item &item(const QString &id)
    {
        for (Item &i : fixedItems)
            if (i.tweak->id() == id)
                return i;
        throw std::out_of_range("no such tweak");
    }

    // An Apple-silicon MacBook with the catalog above, two tweaks applied.
    static FixedStore macBook()
    {
        FixedStore s;
        s.fixedProfile.model = "MacBookPro18,3";
        s.fixedProfile.cpu = "Apple M1 Pro";
        s.fixedProfile.cores = 10;
        s.fixedProfile.memoryGB = 16;
        s.fixedProfile.osVersion = "macOS 14.5.0";
        s.fixedProfile.isLaptop = true;
        s.fixedProfile.isAppleSilicon = true;
        s.fixedProfile.pmsetKeys = {"powernap", "lowpowermode", "disksleep"};
        // 8 performance and 2 efficiency cores add up to the 10 given as cores and physicalCores;
        // keep the sums equal when editing.
        s.fixedProfile.performanceCores = 8;
        s.fixedProfile.efficiencyCores = 2;
        s.fixedHardware.gpuName = "Apple M1 Pro";
        s.fixedHardware.metal = "Metal 3";
        s.fixedHardware.memorySticks = {};
        s.fixedHardware.physicalCores = 10;
        s.fixedHardware.osBuild = "23F79";
        s.fixedHardware.sip = "On";
        s.fixedHardware.gatekeeperOn = true;
        s.fixedHardware.gpuCores = 16;
        s.fixedHardware.rosetta = true;
        // Has to come before the item() calls below, which throw while the list is empty.
        s.setCatalog(kAgentCatalog);
        // Gives the four tweaks different states: mouse-accel-off is applied by Zorvek, metal-hud
        // is applied but not by it, low-power is unfit, and tcp-delayed-ack stays untouched. The
        // unfit reason is set by hand, not worked out from the profile.
        s.item("mouse-accel-off").applied = true;
        s.item("mouse-accel-off").byZorvek = true;
        s.item("metal-hud").applied = true;
        s.item("low-power").unfit = "Only on a desktop Mac.";
        return s;
    }
};

// The store of a simulated Mac, built as the application builds its own: the
// shipped catalog on a real engine, the probed profile and hardware, a running
// sampler. Items are read once and again on refresh().
class SimStore : public AgentStore
{
public:
    SimStore()
    {
        m_sampler.start();
        // The health checks take memory use from the sampler's snapshot, so the sampler gets to
        // work before it is read.
        m_sampler.waitForWork();
        m_health = HealthChecks::run(m_profile, m_hardware, m_sampler.snapshot().memoryUsedGB);
        refresh();
    }

    // Applying or reverting through this reference leaves items() as it was until refresh() is
    // called.
    TweakEngine &engine() { return m_engine; }
    // Rebuilds the items alone; the health report stays the one made in the constructor.
    void refresh()
    {
        m_items.clear();
        for (const TweakPtr &t : m_engine.tweaks())
            m_items.append({t, m_engine.isApplied(*t), m_engine.backups().contains(t->id()),
                            m_profile.unfitReason(t->def().requires_)});
    }

    SystemProfile profile() const override { return m_profile; }
    HardwareDetails hardware() const override { return m_hardware; }
    QList<Item> items() const override { return m_items; }
    // Asks a new ChangeHistory on each call, so unlike items() it needs no refresh().
    QList<ChangeEntry> history() const override { return ChangeHistory().entries(); }
    HealthReport health() const override { return m_health; }
    SystemSnapshot snapshot() const override { return m_sampler.snapshot(); }
    QList<ProcessLoad> topProcesses() const override { return SystemSampler::topProcesses(); }

private:
    TweakEngine m_engine;
    // Member initialisers run before the constructor body, which is why the body can already use
    // the profile and hardware.
    SystemProfile m_profile = SystemProfile::detect();
    HardwareDetails m_hardware = HardwareDetails::read();
    SystemSampler m_sampler;
    HealthReport m_health;
    QList<Item> m_items;
};

// Runs the event loop until the future ends, then returns it.
template<typename T>
QFuture<T> awaited(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    // Connected before setFuture(), so the finished signal cannot be missed.
    QObject::connect(&watcher, &QFutureWatcher<T>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    // A future that ends between this check and exec() still quits the loop, because the watcher
    // delivers its signal through that loop.
    if (!future.isFinished())
        loop.exec();
    // Nothing is unwrapped here: an exception stored in the future surfaces when the caller asks
    // for the result.
    return future;
}

// The answer of a question that must succeed.
inline ZorAgent::Answer answerOf(ZorAgent &agent, const QString &question, const ZorAgent::OnText &onText = {})
{
    // If the question fails, result() rethrows the stored exception into the test.
    return awaited(agent.ask(question, onText)).result();
}

// The message of the AIError a question ends with; empty when it ends otherwise.
inline QString errorOf(ZorAgent &agent, const QString &question)
{
    try {
        // waitForFinished() rethrows what the question ended with, without needing a result to
        // exist.
        awaited(agent.ask(question)).waitForFinished();
    } catch (const AIError &e) {
        return e.message();
    } catch (...) {
    }
    // Reached after a success and after any other exception alike, so an empty text does not prove
    // that the question was answered.
    return {};
}

// The roles of a list of messages, e.g. "system user assistant tool".
inline QString roles(const QJsonArray &messages)
{
    // A message without a role adds an empty entry, which shows as a doubled or trailing space.
    QStringList out;
    for (const QJsonValue &m : messages)
        out.append(m.toObject().value("role").toString());
    return out.join(' ');
}
