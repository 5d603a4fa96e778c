// The Settings page's models: the account sign-in, the update checks and the
// page's own switches, over a simulated Mac and servers on 127.0.0.1.
#include "AccountModel.h"
#include "AppSettings.h"
#include "Motion.h"
#include "SettingsModel.h"
#include "UpdateModel.h"

#include "System/PrivateStore.h"

#include "AccountServer.h"
#include "support/QtPrinters.h"
#include "UpdateFixture.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Answer = LoopbackServer::Answer;

const QString kExpired = "The sign-in code expired. Try again.";
const QString kNotOpened = "The sign-in page was not opened: its address is not a secure web address.";

// Runs the event loop on the test's own thread, so network answers and timers reach the model
// while the test waits. It gives up after 10 s, and the closing call lets a condition that came
// true in the last pass still count. The predicate runs many times, so it must not change
// anything.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return done();
}

// The record of what the simulated Mac was asked to open, oldest first. A missing entry reads as
// an empty array, so tests can check for no openings without setting anything up.
QJsonArray opened(const SimMac &mac)
{
    return mac.state("opened").value("opened").toArray();
}

// The account server with the models' sign-ins.
struct SignInWorld : AccountWorld
{
    // Each call builds a fresh model over the same server and the same stored token, which is how
    // a test plays a restart of the program.
    std::unique_ptr<AccountModel> model() const { return std::make_unique<AccountModel>(account.pacing()); }

    // A sign-in whose start answer opens `url` and whose polls are answered in turn.
    void serve(const QString &url, QList<Answer> polls, qint64 expiresIn = 600)
    {
        account.server.queue("/api/auth/start", {{200, AccountServer::startAnswer(url, expiresIn)}});
        account.server.queue("/api/auth/poll", std::move(polls));
        // Once the queued polls are used up, 202 keeps the sign-in pending. With no polls queued,
        // it can therefore only end by expiry or by cancelling.
        account.server.answer("/api/auth/poll", {202, ""});
    }

    QString page() const { return account.server.url("/device").toString(); }
};

} // namespace

TEST(AccountModel, TheCardNamesTheUserFromTheClaims)
{
    SignInWorld w;
    const QJsonValue none = QJsonValue::Null;
    struct Case { QJsonValue name, email; QString shown, letter, second; };
    // The shown name falls back from name to email to "Signed in", and a name of only spaces
    // counts as none. The letter is the first one of whatever is shown, upper-cased beyond ASCII
    // as well. The second line stays blank when the email already serves as the name, so the
    // address never appears twice.
    const Case cases[] = {
        {"Ada", "ada@example.com", "Ada", "A", "ada@example.com"},
        {"", "bo@example.com", "bo@example.com", "B", ""},
        {none, none, "Signed in", "S", ""},
        {"", "", "Signed in", "S", ""},
        {"  ", none, "Signed in", "S", ""},
        {"ümit", "ümit", "ümit", "Ü", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        // The token has to be stored before the model is built, because the model takes its face
        // from the store at construction.
        PrivateStore::set("account-token", QString(w.account.genuine("account", 60, {{"name", c.name}, {"email", c.email}})));
        const auto m = w.model();
        ASSERT_TRUE(m->signedIn());
        EXPECT_EQ(m->face(), AccountModel::Face::SignedIn);
        EXPECT_EQ(m->displayName(), c.shown);
        EXPECT_EQ(m->avatarLetter(), c.letter);
        EXPECT_EQ(m->emailLine(), c.second);
    }
    // An expired statement at start shows the signed-out face.
    PrivateStore::set("account-token", QString(w.account.genuine("account", -1)));
    EXPECT_EQ(w.model()->face(), AccountModel::Face::SignedOut);
}

TEST(AccountModel, SignsInOpensThePageAndSignsOutForGood)
{
    SignInWorld w;
    w.serve(w.page(), {{202, ""}, {200, w.account.genuine()}});
    auto m = w.model();
    m->signIn();
    // signIn() switches to waiting at once, before any event is processed, while the link exists
    // only after the start answer has arrived. That is why the link is first absent and then
    // waited for.
    EXPECT_EQ(m->face(), AccountModel::Face::Waiting);
    EXPECT_FALSE(m->hasLink());
    ASSERT_TRUE(waitFor([&] { return m->hasLink(); }));
    EXPECT_EQ(m->userCode(), "ABCD-EFGH");
    ASSERT_EQ(opened(w.mac).size(), 1);
    EXPECT_EQ(opened(w.mac)[0].toObject().value("kind"), "url");
    EXPECT_EQ(opened(w.mac)[0].toObject().value("target"), w.page());

    // Reopening needs the link of a sign-in still in progress. The link is dropped as soon as the
    // sign-in ends, as checked below.
    m->reopen();
    EXPECT_EQ(opened(w.mac).size(), 2);

    ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
    EXPECT_EQ(m->face(), AccountModel::Face::SignedIn);
    EXPECT_EQ(m->message(), "Signed in as Ada.");
    EXPECT_FALSE(m->hasLink());

    m->signOut();
    EXPECT_EQ(m->face(), AccountModel::Face::SignedOut);
    EXPECT_EQ(m->message(), "Signed out.");
    EXPECT_FALSE(PrivateStore::get("account-token").has_value());
    EXPECT_EQ(w.model()->face(), AccountModel::Face::SignedOut) << "a restart stays signed out";
}

TEST(AccountModel, FailedSignInsEndWithTheirText)
{
    SignInWorld w;
    // A row with a start answer fails at the first request and never polls. A row without one gets
    // a good start, so its failure comes from the polls or the expiry. An "error" text in the
    // answer's body wins over the status code: 503 with "Busy" reads "Busy", while 500 with no
    // body reads "The server answered 500." The last row's statement is made for "Account" rather
    // than "account", and that difference in case is enough to refuse it.
    struct Case { QList<Answer> start; QList<Answer> polls; qint64 expiresIn; QString message; };
    const Case cases[] = {
        {{{500, ""}}, {}, 600, "The server answered 500."},
        {{{503, R"({"error":"Busy"})"}}, {}, 600, "Busy"},
        {{}, {{400, R"({"error":"Denied"})"}}, 600, "Denied"},
        {{}, {}, 5, kExpired},
        {{}, {{200, w.account.genuine("Account")}}, 600, "The sign-in answer could not be verified."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        if (c.start.isEmpty())
            w.serve(w.page(), c.polls, c.expiresIn);
        else
            w.account.server.queue("/api/auth/start", c.start);
        auto m = w.model();
        m->signIn();
        ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
        EXPECT_EQ(m->message(), c.message);
        EXPECT_EQ(m->face(), AccountModel::Face::SignedOut);
        EXPECT_FALSE(m->hasLink());
    }
}

// A page that is not secure is never opened, and without it the user cannot
// finish: the card stops waiting and polls nothing.
TEST(AccountModel, OnlySecurePagesAreOpened)
{
    SignInWorld w;
    // A local file, plain http to a host that is not loopback, and a text that starts like a
    // command-line option.
    for (const QString url : {"file:///etc/passwd", "http://account.example.com/device", "-a Terminal"}) {
        SCOPED_TRACE(url.toStdString());
        w.serve(url, {});
        auto m = w.model();
        m->signIn();
        ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
        EXPECT_EQ(m->message(), kNotOpened);
        EXPECT_EQ(m->face(), AccountModel::Face::SignedOut);
        EXPECT_FALSE(m->hasLink());
        m->reopen();
        // Something that must not happen cannot be waited for, so this pause gives a stray opening
        // or poll time to show before the counts are read. The world is shared by the three
        // rounds, so both counts must stay at zero throughout.
        QTest::qWait(50);
        EXPECT_TRUE(opened(w.mac).isEmpty());
        EXPECT_EQ(w.account.polls(), 0);
    }
}

// A server that does not answer in time is named as such, not as the toolkit's
// "Operation canceled"; a slow poll does not end a sign-in whose code holds.
TEST(AccountModel, SlowAnswersAreWordedAndASlowPollIsTriedAgain)
{
    SignInWorld w;
    Account::Pacing pacing = w.account.pacing();
    // 300 ms lets an unanswered request fail well inside the 10 s that waitFor() allows. The model
    // is built by hand because model() would use the unchanged pacing.
    pacing.requestTimeout = std::chrono::milliseconds(300);
    w.account.server.queue("/api/auth/start", {Answer::never()});
    auto m = std::make_unique<AccountModel>(pacing);
    m->signIn();
    ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
    EXPECT_EQ(m->message(), "The account server did not answer in time. Try again later.");

    const QByteArray statement = w.account.genuine();
    w.serve(w.page(), {Answer::never(), {200, statement}});
    m->signIn();
    ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
    EXPECT_EQ(m->message(), "Signed in as Ada.");
    // The first poll times out and the second brings the statement. A count of 1 would mean the
    // timeout was never met.
    EXPECT_EQ(w.account.polls(), 2);
}

TEST(AccountModel, CancelThenSignInAtOnceKeepsTheNewSignIn)
{
    SignInWorld w;
    // Cancelled while the start request is out, and again while polling.
    w.account.server.queue("/api/auth/start", {{200, AccountServer::startAnswer(w.page())}});
    w.serve(w.page(), {});
    auto m = w.model();
    m->signIn();
    // No event has been processed since signIn(), so the start answer cannot have been handled
    // yet. Cancelling leaves no message, unlike a failure.
    m->cancel();
    EXPECT_EQ(m->face(), AccountModel::Face::SignedOut);
    EXPECT_FALSE(m->message().has_value());
    m->signIn();
    // Waiting for a poll as well as the link makes sure the second cancel lands in the polling
    // stage.
    ASSERT_TRUE(waitFor([&] { return m->hasLink() && w.account.polls() >= 1; }));
    m->cancel();
    EXPECT_FALSE(m->waiting());
    EXPECT_FALSE(m->hasLink());

    const QByteArray statement = w.account.genuine();
    w.serve(w.page(), {{202, ""}, {200, statement}});
    m->signIn();
    // Late answers to the two cancelled sign-ins get time to arrive here. The new sign-in may also
    // finish within the pause, so either waiting or signed in is accepted.
    QTest::qWait(100);
    EXPECT_TRUE(m->waiting() || m->signedIn()) << "the cancelled sign-ins changed nothing";
    ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
    EXPECT_EQ(m->message(), "Signed in as Ada.");
    EXPECT_EQ(PrivateStore::get("account-token"), QString(statement));
}

TEST(AccountModel, AStatementThatCannotBeStoredDoesNotSignIn)
{
    SignInWorld w;
    PrivateStore::get("account-token");
    // Turns the token's own path into a directory with something in it, so no file can be written
    // or moved there. The statement itself is genuine, which leaves storing it as the only step
    // that can fail.
    ASSERT_TRUE(QDir().mkpath(w.mac.dataDir() + "/private/account-token/x"));
    w.serve(w.page(), {{200, w.account.genuine()}});
    auto m = w.model();
    m->signIn();
    ASSERT_TRUE(waitFor([&] { return !m->waiting(); }));
    EXPECT_FALSE(m->signedIn());
    EXPECT_EQ(m->message(), "The sign-in could not be saved on this Mac, so you are not signed in.");
}

TEST(UpdateModel, ChecksKeepOrClearTheReleaseFound)
{
    UpdateFixture f;
    // The callback fails the test if it ever runs. Below, install() is called with no release
    // found, and must then change neither the status nor the busy flag.
    UpdateModel m([] { ADD_FAILURE() << "nothing is installed"; });
    EXPECT_EQ(m.status(), "Not checked yet");
    EXPECT_FALSE(m.available().has_value());
    m.install();
    EXPECT_EQ(m.status(), "Not checked yet");
    EXPECT_FALSE(m.busy());

    // The busy flag and the status are read before the event loop runs, so they must be set inside
    // check() itself and not when the answer arrives.
    const auto check = [&] {
        m.check();
        EXPECT_TRUE(m.busy());
        EXPECT_EQ(m.status(), "Checking\u2026");
        EXPECT_TRUE(waitFor([&] { return !m.busy(); }));
    };
    check(); // 404
    EXPECT_EQ(m.status(), "You have the latest version (1.0.0).");

    f.server.answer("/feed/latest-mac.json", {200, f.signedFeed(release("1.2.0"))});
    check();
    EXPECT_EQ(m.status(), "Version 1.2.0 is available.");
    EXPECT_EQ(m.availableVersion(), QVariant("1.2.0"));
    EXPECT_EQ(m.notesText(), "\u2022 Faster start.");

    // A server error says nothing about which releases exist, so the 1.2.0 found earlier stays on
    // offer. The 404 after it means there is no release, and clears both the version and its
    // notes.
    f.server.answer("/feed/latest-mac.json", {500, ""});
    check();
    EXPECT_EQ(m.status(), "The update server answered 500.");
    EXPECT_EQ(m.availableVersion(), QVariant("1.2.0"));

    f.server.answer("/feed/latest-mac.json", {404, ""});
    check();
    EXPECT_FALSE(m.available().has_value());
    EXPECT_EQ(m.notesText(), "");
}

TEST(UpdateModel, AFailedInstallationKeepsTheRelease)
{
    UpdateFixture f;
    EXPECT_TRUE(UpdateModel().installable());
    UpdateInfo r = release("1.2.0", f.server.url("/a.zip").toString(), "archive");
    // The notes must go before signedFeed() is called, since the signature covers the release as
    // it stands at that moment.
    r.notes.clear();
    f.server.answer("/feed/latest-mac.json", {200, f.signedFeed(r)});
    UpdateModel m([] { ADD_FAILURE() << "nothing is installed"; });
    m.check();
    ASSERT_TRUE(waitFor([&] { return !m.busy(); }));
    EXPECT_EQ(m.notesText(), "");

    // The served archive: one byte too many, then the signed bytes, which are no zip.
    struct Case { QByteArray served; QString status; };
    // The signed archive is the 7 bytes of "archive". The 8 bytes of "archive!" are stopped by the
    // size check before unpacking begins, while the right bytes pass and fail only in unpacking.
    // Both rounds use one model and one check, which works because a failed installation keeps the
    // release.
    for (const Case &c : {Case{"archive!", "The download has the wrong size. Try again."},
                          Case{"archive", "The update could not be unpacked."}}) {
        f.server.answer("/a.zip", {200, c.served});
        QStringList seen;
        // Connected before install() so that no status is missed.
        QObject::connect(&m, &UpdateModel::statusChanged, &m, [&] { seen << m.status(); });
        m.install();
        EXPECT_TRUE(m.busy());
        EXPECT_EQ(m.status(), "Downloading 1.2.0\u2026");
        ASSERT_TRUE(waitFor([&] { return !m.busy(); }));
        EXPECT_EQ(m.status(), c.status);
        EXPECT_EQ(m.availableVersion(), QVariant("1.2.0"));
        EXPECT_EQ(seen.contains("Installing\u2026"), c.served == "archive") << "only a proven archive is unpacked";
        // The lambda holds a reference to this round's list, so it must be disconnected before the
        // list goes out of scope. Otherwise the next round would append to a destroyed object.
        QObject::disconnect(&m, &UpdateModel::statusChanged, &m, nullptr);
    }

    // The existing model gives a new answer at once, so installable() looks at the bundle path on
    // each call. This comes last because the installations above need a path that can be installed
    // to.
    AppBundle::setPath(f.mac.tempDir() + "/build/bin");
    EXPECT_FALSE(m.installable());
}

TEST(SettingsModel, LookChoicesAreStored)
{
    UpdateFixture f;
    struct Case { const char *stored; bool dark, extreme; };
    // With nothing stored the theme is dark, but an unknown value such as "blue" is neither dark
    // nor extreme. The null pointer stands for an absent setting, and is replaced in the messages
    // because a null char pointer must not be streamed.
    for (const Case &c : {Case{nullptr, true, false}, Case{"extreme", false, true}, Case{"blue", false, false},
                          Case{"dark", true, false}}) {
        if (c.stored)
            AppSettings::setValue("theme", QString(c.stored));
        else
            AppSettings::remove("theme");
        SettingsModel s;
        EXPECT_EQ(s.theme() == "dark", c.dark) << (c.stored ? c.stored : "absent");
        EXPECT_EQ(s.theme() == "extreme", c.extreme) << (c.stored ? c.stored : "absent");
    }

    SettingsModel s;
    EXPECT_EQ(s.animations(), "system");
    EXPECT_TRUE(s.splash());
    s.setAnimations("off");
    // Read back through the simulated Mac's defaults, to show that the choice reached the
    // preferences themselves. Motion follows in the same call, with no restart.
    EXPECT_EQ(f.mac.defaultsRead("dev.zorvek.mac", "animations"), "off");
    EXPECT_FALSE(Motion::on());
    s.setSplash(false);
    EXPECT_EQ(AppSettings::value("showSplash"), QVariant(false));
    EXPECT_EQ(SettingsModel().animations(), "off") << "the page is built from the stored choices";
    EXPECT_FALSE(SettingsModel().splash());
}

TEST(SettingsModel, OpenAtLoginShowsWhyItFailedAndTheRealState)
{
    UpdateFixture f;
    SettingsModel s;
    EXPECT_FALSE(s.loginItem());
    s.setLoginItem(true);
    EXPECT_TRUE(s.loginItem());
    EXPECT_EQ(f.mac.state("loginitem").value("status"), "enabled");
    s.setLoginItem(false);
    // Switching off removes the status entirely, so the test looks for a missing key and not for a
    // "disabled" value.
    EXPECT_FALSE(f.mac.state("loginitem").contains("status"));

    f.mac.updateState("loginitem", [](QJsonObject &o) { o["failure"] = "Login items need a signed app."; });
    int changes = 0;
    // Connected only after the two successful switches, so the count covers the failing one alone.
    // The single signal is what tells a bound switch to return to off.
    QObject::connect(&s, &SettingsModel::loginItemChanged, [&] { ++changes; });
    s.setLoginItem(true);
    EXPECT_FALSE(s.loginItem());
    EXPECT_EQ(changes, 1) << "the switch goes back once, with nothing run the other way";
    EXPECT_EQ(s.note(), "Open at login: Login items need a signed app.");
    EXPECT_FALSE(f.mac.state("loginitem").contains("status"));
}

TEST(SettingsModel, TheHelperWaitingForApprovalStillOffersInstall)
{
    UpdateFixture f;
    SettingsModel s;
    EXPECT_FALSE(s.helperEnabled());
    EXPECT_EQ(s.helperStatus(), "Not installed: admin changes ask for your password.");
    s.installHelper();
    // Installing only registers the helper. Until the user approves it the model keeps reporting
    // it as not enabled, and System Settings is opened for the approval.
    EXPECT_FALSE(s.helperEnabled());
    EXPECT_EQ(s.helperStatus(), "Waiting for approval in System Settings › General › Login Items.");
    ASSERT_FALSE(opened(f.mac).isEmpty());
    EXPECT_EQ(opened(f.mac).last().toObject().value("kind"), "settings");

    // Plays the user's approval. toObject() returns copies, so the changed helper has to be
    // written back into the daemons, and those into the state, or the edit would be lost.
    f.mac.updateState("servicemanagement", [](QJsonObject &o) {
        QJsonObject daemons = o["daemons"].toObject();
        QJsonObject helper = daemons["dev.zorvek.mac.helper.plist"].toObject();
        helper["status"] = "enabled";
        daemons["dev.zorvek.mac.helper.plist"] = helper;
        o["daemons"] = daemons;
    });
    EXPECT_TRUE(s.helperEnabled()) << "the button reads the registration itself";
    s.removeHelper();
    EXPECT_FALSE(s.helperEnabled());
    EXPECT_EQ(s.helperStatus(), "Not installed: admin changes ask for your password.");
    EXPECT_FALSE(s.note().has_value());
}

TEST(SettingsModel, TheWebsiteButtonOpensOnlyAWebAddress)
{
    UpdateFixture f;
    struct Case { QVariant stored; QString opened; };
    // With nothing stored the built-in address is used. A stored value that is not a web address
    // opens nothing at all, and does not fall back to the built-in one; the number 42 covers a
    // value of the wrong type.
    const Case cases[] = {
        {QVariant(), "https://zorvek.dev"},
        {QString("http://127.0.0.1:9/zorvek"), "http://127.0.0.1:9/zorvek"},
        {QString("javascript:alert(1)"), ""},
        {QString("-a Terminal"), ""},
        {QString("file:///etc"), ""},
        {42, ""},
    };
    SettingsModel s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // Clears the record, so an opening left from the previous row cannot pass for this one's.
        // The one model serves all rows, so the address must be read at each click.
        f.mac.setState("opened", {});
        if (c.stored.isValid())
            AppSettings::setValue("website", c.stored);
        else
            AppSettings::remove("website");
        s.openWebsite();
        const QJsonArray opens = opened(f.mac);
        EXPECT_EQ(opens.isEmpty() ? QString() : opens.last().toObject().value("target").toString(), c.opened);
    }
}
