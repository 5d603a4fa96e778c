// The window's alert for page models, answered with the mouse and the keyboard.
#include "ShellScene.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

TEST(AppAlertScene, ShowsTheRequestAndAnswersByButtonReturnOrEscape)
{
    ShellScene s;
    AlertRequest &request = *s.app().alert();
    // With no request open, the alert item does not exist at all, so the checks below look for
    // null and not for a hidden item.
    EXPECT_EQ(s.item("appAlert"), nullptr);

    std::vector<bool> answers;
    // Shared by all three alerts, so `answers` grows across the test and each comparison covers
    // the earlier answers too.
    const auto record = [&](bool first) { answers.push_back(first); };
    request.ask({"Uninstall Steam?", "The app and 2 leftover item(s) go to the Trash.", "Move to Trash", "Cancel", false},
                record);
    // The item may appear some time after `ask`, and the lookups below dereference it without a
    // check, so the wait has to succeed first.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert") != nullptr; }));
    EXPECT_EQ(s.item("appAlert/appAlertMessage")->property("text").toString(), "Uninstall Steam?");
    EXPECT_EQ(s.item("appAlert/appAlertInformative")->property("text").toString(),
              "The app and 2 leftover item(s) go to the Trash.");
    EXPECT_EQ(s.item("appAlert/appAlertFirst")->property("text").toString(), "Move to Trash");
    EXPECT_EQ(s.item("appAlert/appAlertSecond")->property("text").toString(), "Cancel");
    EXPECT_EQ(s.item("appAlert/appAlertWarning"), nullptr);
    // The default button is on the right.
    EXPECT_GT(s.item("appAlert/appAlertFirst")->mapToScene({0, 0}).x(),
              s.item("appAlert/appAlertSecond")->mapToScene({0, 0}).x());
    ASSERT_TRUE(s.click("appAlert/appAlertFirst"));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(s.item("appAlert"), nullptr);

    // The page under the alert takes no click while it is open.
    request.ask({"Turn off com.example.vpn?", "This is a system helper.", "Turn off", "Cancel", true}, record);
    // Waits for the warning mark, which just this second alert has; the first one was checked to
    // have none.
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert/appAlertWarning") != nullptr; }));
    const Page before = s.app().page();
    // Clicks a navigation entry that lies under the alert. An unchanged page shows that the click
    // was held back.
    QTest::mouseClick(&s.scene().window(), Qt::LeftButton, Qt::NoModifier,
                      s.item("nav-settings", false)->mapToScene({20, 10}).toPoint());
    EXPECT_EQ(s.app().page(), before);
    // Escape stands for the second button and Return, further down, for the first, so they record
    // false and true.
    QTest::keyClick(&s.scene().window(), Qt::Key_Escape);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));

    request.ask({"Turn off com.example.vpn?", "", "Turn off", "Cancel", true}, record);
    ASSERT_TRUE(ShellScene::waitFor([&] { return s.item("appAlert") != nullptr; }));
    EXPECT_EQ(s.item("appAlert/appAlertInformative"), nullptr) << "no informative text, no line";
    QTest::keyClick(&s.scene().window(), Qt::Key_Return);
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(request.isOpen());
}
