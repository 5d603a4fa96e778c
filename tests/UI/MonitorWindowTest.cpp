// The System Monitor as the window's start page: live ticks, its links and its
// profile buttons.
#include "MetricTexts.h"
#include "ShellScene.h"
#include "UptimeText.h"

#include "Monitor/SystemSampler.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

// One scene runs through the whole sequence, so each step starts from the state that the step
// before it left behind.
TEST(MonitorWindow, StartPageFollowsTheSamplerAndItsLinksWork)
{
    ShellScene s;
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("page-monitor/metric-cpu") != nullptr; }));
    SystemSampler &sampler = *s.app().sampler();
    const int ticks = sampler.sampleCount();
    // Waiting for two samples beyond the count just read shows that the sampler keeps ticking; a
    // fixed total could be met by samples taken earlier.
    ASSERT_TRUE(ShellScene::waitFor([&] { return sampler.sampleCount() >= ticks + 2; }));
    // Delivers events still queued from the last sample, so that the labels have caught up with
    // the snapshot they are compared with.
    QCoreApplication::processEvents();
    EXPECT_EQ(s.item("page-monitor/uptimePill/uptime")->property("text").toString(),
              UptimeText::of(sampler.snapshot().uptime));
    EXPECT_EQ(s.item("page-monitor/metric-memory/badge")->property("text").toString(),
              MetricTexts::memory(sampler.snapshot(), {}, s.app().profile(), s.app().hardware()).badge);

    ASSERT_TRUE(s.click("page-monitor/systemInfo"));
    // The simulated Mac's list of opened targets is polled, because the click may return before
    // the entry is written.
    ASSERT_TRUE(ShellScene::waitFor([&] { return !s.world.mac.state("opened").value("opened").toArray().isEmpty(); }));
    const QJsonObject opened = s.world.mac.state("opened").value("opened").toArray().first().toObject();
    EXPECT_TRUE(opened.value("target").toString().endsWith("System Information.app")) << opened.value("target").toString().toStdString();

    // The profile buttons ask the window for its save and open panels.
    QSignalSpy save(&s.app(), &AppModel::profileSaveRequested);
    QSignalSpy open(&s.app(), &AppModel::profileOpenRequested);
    // Rejects the named panel and waits until it is hidden, so the next click is not made while it
    // is still up. A failed ASSERT_NE leaves only this lambda; the test itself goes on.
    const auto dismiss = [&](const char *panel) {
        QObject *dialog = s.scene().root()->findChild<QObject *>(panel);
        ASSERT_NE(dialog, nullptr) << panel;
        QMetaObject::invokeMethod(dialog, "reject");
        EXPECT_TRUE(ShellScene::waitFor([&] { return !dialog->property("visible").toBool(); })) << panel;
    };
    ASSERT_TRUE(s.click("page-monitor/exportProfile"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return save.count() == 1; }));
    dismiss("profileSave");
    ASSERT_TRUE(s.click("page-monitor/importProfile"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return open.count() == 1; }));
    dismiss("profileOpen");

    ASSERT_TRUE(s.click("page-monitor/openHealth"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.app().page() == Page(Page::health); }));
    ASSERT_TRUE(s.click("nav-monitor"));
    EXPECT_TRUE(ShellScene::waitFor([&] { return s.item("page-monitor/metric-cpu") != nullptr; }));
}
