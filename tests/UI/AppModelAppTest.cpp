/*
 * Checks the application's store from two sides. One case builds it under a real QGuiApplication
 * on a simulated Mac, waits for its background loading, then applies and undoes one recommended
 * tweak, following it through the busy set, the toast, the history and the item's flags. The other
 * binds a small QML object to a store with a fixed catalog and checks that changes reach the view
 * and that calls from QML reach the store.
 */
#include "StoreCatalog.h"
#include "StoreWorld.h"

#include "AskZorModel.h"
#include "UpdateModel.h"

#include "Monitor/SystemSampler.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QThread>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

// The plugin is linked statically, and this reference pulls it in and registers it. Without it the
// QML text below could not resolve its import of Zorvek.
Q_IMPORT_QML_PLUGIN(ZorvekPlugin)

namespace {

// Every change signal of the store's tweak state, with whether it came on the main thread.
class Watch
{
public:
    explicit Watch(AppModel &store)
    {
        for (auto change : {&AppModel::itemsChanged, &AppModel::historyChanged, &AppModel::busyChanged,
                            &AppModel::bulkBusyChanged, &AppModel::toastChanged, &AppModel::loadingChanged})
            QObject::connect(&store, change, &store, [this] {
                ++count;
                offMain += QThread::currentThread() != qApp->thread();
            });
    }
    int count = 0;
    int offMain = 0;
};

// Logging out wins when a tweak asks for both, so a toast carries at most one notice. The leading
// space lets the text follow the sentence before it directly.
QString notice(const TweakItem &i)
{
    return i.logout() ? " Log out and back in to finish." : i.reboot() ? " Restart to finish." : "";
}

} // namespace

TEST(AppModelApp, BuiltAsTheApplicationBuildsIt)
{
    SimMac mac;
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are locals declared ahead of it and not temporaries.
    int argc = 1;
    char name[] = "zorvek";
    char *argv[] = {name};
    QGuiApplication app(argc, argv);
    AppModel store;
    Watch watch(store);

    ASSERT_TRUE(store.engine()) << store.loadErrorText().toStdString();
    EXPECT_TRUE(store.loading());
    EXPECT_EQ(store.page(), Page(Page::monitor));
    EXPECT_EQ(store.queue().label(), "zorvek.engine");
    EXPECT_EQ(store.sampler()->efficiencyCores(), store.profile().efficiencyCores.value_or(0));
    EXPECT_EQ(store.zor()->messages().size(), 1);
    EXPECT_EQ(store.updates()->status(), "Not checked yet");

    ASSERT_TRUE(StoreWorld::waitFor([&] { return !store.loading(); }));
    EXPECT_EQ(store.items().size(), store.engine()->tweaks().size());
    EXPECT_GE(store.sampler()->sampleCount(), 1);
    // Compared with a default-constructed value, so that the check waits for the detected name
    // without depending on the placeholder text.
    EXPECT_TRUE(StoreWorld::waitFor([&] { return store.hardware().gpuName != HardwareDetails().gpuName; }));
    EXPECT_TRUE(StoreWorld::waitFor([&] { return !store.health().items.isEmpty(); }));

    const QList<TweakItem> pending = store.recommendedPending();
    ASSERT_FALSE(pending.isEmpty());
    const TweakItem target = pending.first();
    const QString id = target.id();
    ASSERT_FALSE(target.applied);

    // The call returns with the tweak already marked busy, while its outcome arrives later. The
    // checks right after it must therefore come before the first wait, which lets that outcome in.
    store.perform({target}, true);
    EXPECT_TRUE(store.busy().contains(id));
    EXPECT_EQ(store.mascotMoodText(), "working");
    ASSERT_TRUE(StoreWorld::waitFor([&] { return !store.busy().contains(id); }));
    EXPECT_EQ(store.toast()->text, target.name() + " applied." + notice(target));
    EXPECT_FALSE(store.toast()->isError);
    EXPECT_TRUE(store.celebrating());
    ASSERT_TRUE(StoreWorld::waitFor([&] { return store.history().value(0).tweakId == id; }));
    EXPECT_EQ(store.history().first().kind, "Applied");
    // Looks the item up again at each call, because target is a copy from before the change and
    // keeps its old flags. The result of the search is dereferenced unchecked, so the id has to be
    // in the list.
    const auto current = [&] { return *std::find_if(store.items().cbegin(), store.items().cend(),
                                                    [&](const TweakItem &i) { return i.id() == id; }); };
    EXPECT_TRUE(current().applied);
    EXPECT_TRUE(current().byZorvek);

    store.perform({current()}, false);
    EXPECT_TRUE(store.busy().contains(id));
    ASSERT_TRUE(StoreWorld::waitFor([&] { return store.history().value(0).kind == "Reverted"; }));
    EXPECT_EQ(store.toast()->text, target.name() + " undone." + notice(target));
    EXPECT_FALSE(current().applied);
    EXPECT_FALSE(current().byZorvek);
    EXPECT_EQ(store.undoneCount(), 1);
    EXPECT_TRUE(store.busy().isEmpty());

    EXPECT_GT(watch.count, 0);
    EXPECT_EQ(watch.offMain, 0);
}

TEST(AppModelApp, ViewsBindToTheStore)
{
    StoreWorld world(kStoreCatalog);
    AppModel &store = world.store();
    QQmlEngine engine;
    QQmlComponent c(&engine);
    c.setData(R"(
        import QtQuick
        import Zorvek
        QtObject {
            required property AppModel app
            property int count: app.items.length
            property string first: app.items[0].name
            property string firstRisk: app.items[0].risk
            property string page: app.page.name + " " + app.page.category
            property string toast: app.toast ? app.toast.text : ""
            property bool keysBusy: app.busy.indexOf("keys") >= 0
            property string mood: app.mascotMood
            property TweakListModel rows: TweakListModel { model: app }
            property int shown: rows.count
            property var categories: app.categories
            property bool hasZor: app.zor.messages.count === 1
            property string verdict: app.health.verdict
            function flip() { app.toggle(app.items[1]) }
            function dismiss() { app.toast = null }
        })", QUrl("qrc:/store.qml"));
    // The app property is required, so it has to be set during creation; assigning it afterwards
    // would be too late. Declared after the QML engine, the view is also destroyed before it.
    std::unique_ptr<QObject> view(c.createWithInitialProperties({{"app", QVariant::fromValue(&store)}}));
    ASSERT_TRUE(view) << c.errorString().toStdString();

    EXPECT_EQ(view->property("count").toInt(), 9);
    EXPECT_EQ(view->property("first").toString(), "Hide the Dock");
    EXPECT_EQ(view->property("firstRisk").toString(), "low");
    EXPECT_EQ(view->property("page").toString(), "monitor ");
    EXPECT_EQ(view->property("categories").toStringList(),
              QStringList({"Gaming", "Input", "Interface", "Power", "Network"}));
    EXPECT_TRUE(view->property("hasZor").toBool());
    EXPECT_EQ(view->property("verdict").toString(), "Checking");

    store.open("tweaks", "Input");
    EXPECT_EQ(view->property("page").toString(), "tweaks Input");
    store.setSearch("broken");
    EXPECT_EQ(view->property("shown").toInt(), 3);

    // Toggles the second item of the whole list, not of the filtered rows: the search for broken
    // is still active, yet the tweak that turns busy is keys.
    QMetaObject::invokeMethod(view.get(), "flip");
    EXPECT_TRUE(view->property("keysBusy").toBool());
    EXPECT_EQ(view->property("mood").toString(), "working");
    world.settle();
    EXPECT_FALSE(view->property("keysBusy").toBool());
    EXPECT_EQ(view->property("toast").toString(), "Fast key repeat applied. Restart to finish.");
    // Assigning null from QML clears the store's toast, and the view's own text then falls back to
    // empty through its binding.
    QMetaObject::invokeMethod(view.get(), "dismiss");
    EXPECT_FALSE(store.toast());
    EXPECT_EQ(view->property("toast").toString(), "");
}
