// The toast's timer on a real store, with a clock the test moves on.
#include "StoreWorld.h"
#include "ToastTimer.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Joins a ToastTimer to a real store's model and routes its delays to the world's timers, so the
// tests move time with advance() instead of waiting. The timer is declared last and is therefore
// destroyed before the model it watches.
class ShellToast : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the model, so that no toast can start a delay on another clock.
        timer.setAfter([this](int ms, QObject *context, std::function<void()> task) {
            world.timers.after(ms, context, std::move(task));
        });
        timer.setModel(&app);
    }
    bool shows(const QString &text) const { return app.toast() && app.toast()->text == text; }

    StoreWorld world{"[]"};
    AppModel &app = world.store();
    ToastTimer timer;
};

} // namespace

TEST_F(ShellToast, PlainStaysFourSecondsAnErrorEight)
{
    struct Case { bool error; int ms; };
    for (const Case c : {Case{false, 4000}, Case{true, 8000}}) {
        app.setToast(Toast::make("Done.", c.error));
        // Stops one millisecond short of the limit and then steps onto it, which pins the time
        // exactly.
        world.timers.advance(c.ms - 1);
        EXPECT_TRUE(shows("Done.")) << c.ms;
        world.timers.advance(1);
        EXPECT_FALSE(app.toast().has_value()) << c.ms;
    }
}

TEST_F(ShellToast, NewerToastOutlivesTheOlderTimer)
{
    app.setToast(Toast::plain("First."));
    world.timers.advance(3000);
    // The second toast starts at 3000 ms. At 6999 ms it must still show, although the first one's
    // timer was due at 4000 ms.
    app.setToast(Toast::plain("First."));
    world.timers.advance(3999);
    EXPECT_TRUE(shows("First.")) << "the second toast, with the same text, keeps its own 4 s";
    world.timers.advance(1);
    EXPECT_FALSE(app.toast().has_value());
}

TEST_F(ShellToast, ClosingCancelsAndOnlyTheTimerAnimatesTheLeave)
{
    QSignalSpy expiring(&timer, &ToastTimer::expiring);
    app.setToast(Toast::error("Could not apply."));
    world.timers.advance(1000);
    app.setToast(std::nullopt);
    world.timers.advance(1000);
    // The error toast began at 0 and was closed at 1000 ms; this one begins at 2000 ms and ends at
    // 6000 ms. Advancing to 9000 ms passes both limits, yet expiring must have fired once, for
    // this toast alone.
    app.setToast(Toast::plain("Later."));
    world.timers.advance(7000); // past the closed toast's 8 s
    EXPECT_FALSE(app.toast().has_value()) << "the new toast ends on its own timer";
    EXPECT_EQ(expiring.count(), 1);

    app.setToast(Toast::plain("Again."));
    world.timers.advance(3999);
    EXPECT_TRUE(shows("Again."));
}
