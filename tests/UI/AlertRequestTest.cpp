// The alert page models raise: answered once, replaced by a newer one, dropped
// with the store.
#include "AlertRequest.h"
#include "StoreWorld.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The two alerts differ in their last field, the warning flag, so a mixed-up or leftover alert
// shows in the checks.
const AlertRequest::Alert kUninstall{"Uninstall Steam?",
                                     "The app and 3 leftover item(s) go to the Trash. You can put them back from "
                                     "the Trash until you empty it.",
                                     "Move to Trash", "Cancel", false};
const AlertRequest::Alert kTurnOff{"Turn off com.example.helper?", "This is a system helper that runs for every account.",
                                   "Turn off", "Cancel", true};

} // namespace

TEST(AlertRequest, AnswersOnceWithTheButtonPressed)
{
    // Runs once for each button, with a fresh request every time.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        AlertRequest request;
        QSignalSpy changed(&request, &AlertRequest::changed);
        std::vector<bool> answers;
        request.ask(kTurnOff, [&](bool f) {
            // Closed by the time the answer runs.
            EXPECT_FALSE(request.isOpen());
            answers.push_back(f);
        });
        EXPECT_TRUE(request.isOpen());
        EXPECT_EQ(request.current(), kTurnOff);
        EXPECT_EQ(request.message(), "Turn off com.example.helper?");
        EXPECT_EQ(request.firstButton(), "Turn off");
        EXPECT_EQ(request.secondButton(), "Cancel");
        EXPECT_TRUE(request.warning());

        request.answer(first);
        // A second answer must be ignored. With `first` false, a callback run again would leave
        // {false, true}.
        request.answer(true);
        EXPECT_EQ(answers, std::vector<bool>{first});
        EXPECT_FALSE(request.isOpen());
        EXPECT_EQ(request.message(), "");
        EXPECT_FALSE(request.warning());
        // One signal for opening and one for closing; the ignored second answer emits none.
        EXPECT_EQ(changed.count(), 2);
    }
}

TEST(AlertRequest, ANewAlertCancelsTheOpenOne)
{
    AlertRequest request;
    std::vector<QString> log;
    request.ask(kUninstall, [&](bool f) { log.push_back(QStringLiteral("uninstall %1").arg(f)); });
    // The replaced alert is answered with false, as if its second button had been pressed, so its
    // caller always hears back. `arg` prints the bool as 0 or 1, which gives "uninstall 0".
    request.ask(kTurnOff, [&](bool f) {
        log.push_back(QStringLiteral("turn off %1").arg(f));
        // An answer that asks again shows the next alert.
        if (f)
            request.ask(kUninstall, [&](bool g) { log.push_back(QStringLiteral("again %1").arg(g)); });
    });
    EXPECT_EQ(log, std::vector<QString>{"uninstall 0"});
    EXPECT_EQ(request.current(), kTurnOff);

    // The request has to close before it runs the callback. Clearing afterwards would wipe out the
    // alert that this callback has just opened.
    request.answer(true);
    EXPECT_EQ(log, (std::vector<QString>{"uninstall 0", "turn off 1"}));
    EXPECT_EQ(request.current(), kUninstall);
    request.answer(false);
    EXPECT_EQ(log, (std::vector<QString>{"uninstall 0", "turn off 1", "again 0"}));
    EXPECT_FALSE(request.isOpen());
}

TEST(AlertRequest, TheStoreOwnsOneAndAnOpenAlertDiesWithIt)
{
    StoreWorld world;
    // A store of the test's own, so that it can be destroyed halfway through while the world
    // stays.
    auto store = std::make_unique<AppModel>(world.services);
    AlertRequest *request = store->alert();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->parent(), store.get());
    EXPECT_FALSE(request->isOpen());
    // The alert must also be reachable as a property, which is how QML reads it.
    EXPECT_EQ(store->property("alert").value<AlertRequest *>(), request);

    int answers = 0;
    // Shows how long the stored callback lives. The lambda holds a copy, so the count is 2 while
    // the alert is open; it falls to 1 once the callback is destroyed. Destroying the store must
    // do that without calling it, which differs from being replaced by a newer alert.
    auto guard = std::make_shared<int>(0);
    request->ask(kUninstall, [&answers, guard](bool) { ++answers; });
    EXPECT_EQ(guard.use_count(), 2);
    store.reset();
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(guard.use_count(), 1) << "the answer is let go";
}
