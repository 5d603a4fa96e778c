/*
 * Drives the logo's animation clock by hand and checks the values it yields, without any window.
 * Each test starts the timeline, sets times directly and reads bars, letters, glow, spread, halo
 * and sheen. Since one timeline is carried through a whole test, the order of start, stop, setTime
 * and holdAt is part of what is tested. The expected numbers cover the resting logo, the entrance,
 * the loop after it, a return after leaving, and a held frame.
 */
#include "Brand/LogoTimeline.h"

#include <gtest/gtest.h>

namespace {

// One row of a played script: the time to set, a label for failure messages, and the checks to run
// there.
struct Moment
{
    double time;
    const char *what;
    std::function<void(const LogoTimeline &)> check;
};

// Runs the moments in list order on the same timeline, so later checks also see what earlier times
// left behind. The trace adds time and label to failures inside the lambdas, whose own lines do
// not tell the moment.
void play(LogoTimeline &timeline, const std::vector<Moment> &moments)
{
    for (const Moment &m : moments) {
        timeline.setTime(m.time);
        SCOPED_TRACE(testing::Message() << m.time << " s: " << m.what);
        m.check(timeline);
    }
}

constexpr double Near = 1e-6;

} // namespace

TEST(LogoTimeline, MotionOffShowsTheLogoAtRest)
{
    LogoTimeline timeline;
    timeline.start(false);
    EXPECT_FALSE(timeline.running());
    // Setting the time must have no effect with motion off, not even at 4.1 s, where the running
    // logo is in its second sweep.
    for (const double t : {0.0, 0.5, 4.1}) {
        timeline.setTime(t);
        EXPECT_EQ(timeline.bars(), (QList<double>{1, 1, 1}));
        EXPECT_EQ(timeline.letters(), (QList<double>{1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(timeline.glow(), 1);
        EXPECT_EQ(timeline.spread(), 1);
        EXPECT_EQ(timeline.halo(), 0.55);
        EXPECT_EQ(timeline.sheen(), -300);
    }
}

TEST(LogoTimeline, EntranceThenBreathingAndSweeps)
{
    LogoTimeline timeline;
    EXPECT_EQ(timeline.bars(), (QList<double>{0, 0, 0}));
    EXPECT_EQ(timeline.spread(), 0.6);
    timeline.start(true);
    EXPECT_TRUE(timeline.running());
    // The sheen waits at -300 and comes to rest at 900, so strictly between the two means that it
    // is crossing.
    const auto sheenMoving = [](const LogoTimeline &l) { EXPECT_GT(l.sheen(), -300); EXPECT_LT(l.sheen(), 900); };
    const auto sheenAway = [](const LogoTimeline &l) { EXPECT_EQ(l.sheen(), -300); };
    const auto sheenPast = [](const LogoTimeline &l) { EXPECT_EQ(l.sheen(), 900); };
    play(timeline, {
        {0, "the left bar sets off, nothing else", [](const LogoTimeline &l) {
             EXPECT_EQ(l.barIn(), (QList<bool>{true, false, false}));
             EXPECT_EQ(l.letterIn(), QList<bool>(6, false));
             EXPECT_EQ(l.glow(), 0);
             EXPECT_EQ(l.halo(), 0);
         }},
        {0.15, "two bars", [](const LogoTimeline &l) { EXPECT_EQ(l.barIn(), (QList<bool>{true, true, false})); }},
        {0.5, "the spring overshoots", [](const LogoTimeline &l) { EXPECT_GT(l.bars()[0], 1); }},
        {0.6, "the first letter sets off", [](const LogoTimeline &l) {
             EXPECT_EQ(l.letterIn(), (QList<bool>{true, false, false, false, false, false}));
         }},
        {0.7, "before the first sweep", sheenAway},
        {0.8, "the flash at its height", [](const LogoTimeline &l) {
             EXPECT_NEAR(l.glow(), 1.9, Near);
             EXPECT_NEAR(l.spread(), 1.5, Near);
             EXPECT_NEAR(l.halo(), 0.9, Near);
         }},
        {0.89, "the last letter waits", [](const LogoTimeline &l) { EXPECT_FALSE(l.letterIn()[5]); }},
        {0.9, "the last letter sets off", [](const LogoTimeline &l) { EXPECT_TRUE(l.letterIn()[5]); }},
        {1.15, "the first sweep", sheenMoving},
        {1.6, "the sheen has passed", sheenPast},
        {1.7, "settled", [](const LogoTimeline &l) {
             // From here the glow breathes with a period of 5.2 s: 1 at 1.7 s, 0.6 at 4.3 s, and 1
             // again at 6.9 s.
             EXPECT_NEAR(l.glow(), 1, Near);
             EXPECT_NEAR(l.spread(), 1, Near);
             EXPECT_NEAR(l.halo(), 0.55, Near);
             // The bars are on a spring that only comes close to 1 by now, hence the wider
             // tolerance; the letters must have arrived exactly.
             for (const double p : l.bars())
                 EXPECT_NEAR(p, 1, 0.01);
             EXPECT_EQ(l.letters(), QList<double>(6, 1.0));
         }},
        {3.4, "waiting for the second sweep", sheenAway},
        {4.1, "the second sweep", sheenMoving},
        {4.3, "breathed out", [](const LogoTimeline &l) { EXPECT_NEAR(l.glow(), 0.6, Near); }},
        {6.9, "breathed in again", [](const LogoTimeline &l) { EXPECT_NEAR(l.glow(), 1, Near); }},
        {8.6, "waiting for the third sweep", sheenAway},
        {9.3, "the third sweep, 5.2 s after the second", sheenMoving},
        {10.0, "passed", sheenPast},
    });
}

TEST(LogoTimeline, LeavingStopsTheLoopAndComingBackReplaysOnlyTheGlow)
{
    LogoTimeline timeline;
    timeline.start(true);
    timeline.setTime(4.3);
    timeline.stop();
    EXPECT_FALSE(timeline.running());

    timeline.start(true);
    EXPECT_TRUE(timeline.running());
    EXPECT_EQ(timeline.bars(), (QList<double>{1, 1, 1}));
    EXPECT_EQ(timeline.letters(), QList<double>(6, 1.0));
    // The glow resumes at 0.6, the value it had when the loop stopped, where a first entrance
    // would begin at 0. By 0.8 s it reaches the same flash of 1.9.
    EXPECT_NEAR(timeline.glow(), 0.6, Near);
    timeline.setTime(0.8);
    EXPECT_NEAR(timeline.glow(), 1.9, Near);
}

TEST(LogoTimeline, HeldMomentsShowAFirstEntranceStandingStill)
{
    LogoTimeline timeline;
    timeline.start(true);
    timeline.setTime(3);
    // Holding goes back from 3 s to a first entrance: at 0.15 s two bars are on their way and the
    // letters, which start at 0.6 s, are still at zero.
    timeline.holdAt(0.15);
    EXPECT_FALSE(timeline.running());
    EXPECT_EQ(timeline.barIn(), (QList<bool>{true, true, false}));
    EXPECT_EQ(timeline.letters(), QList<double>(6, 0.0));
}
