/*
 * Drives the account sign-in against a loopback server and a simulated Mac: start fetches the
 * codes, wait polls with them until a statement, an error or their expiry, and verify decides
 * whether a statement counts. A test that talks to the server first builds a SignIn, whose base
 * writes the server's address into the simulated settings, then queues answers, awaits the call
 * and checks the requests and the stored "account-token". The shared clock is derived from the
 * number of polls, 3 s for each, so a deadline is reached by polling and not by real waiting.
 */
#include "System/PrivateStore.h"
#include "Updates/Account.h"
#include "Updates/AccountKey.h"
#include "Updates/Signature.h"
#include "Updates/UpdateKey.h"

#include "AccountServer.h"
#include "UpdateFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using Answer = LoopbackServer::Answer;
const QDateTime kStart = kSignInStart;

// The sign-in's parts under short names.
struct SignIn : AccountWorld
{
    // These references point into the base, which is built before them, so they hold as long as
    // this object does.
    TestSigner &signer = account.signer;
    LoopbackServer &server = account.server;

    int polls() const { return account.polls(); }
    Account::Pacing pacing() const { return account.pacing(); }
    QByteArray genuine(const QString &kind = "account", qint64 validFor = 3600) const
    {
        return account.genuine(kind, validFor);
    }
    // The lifetime is in seconds on the tests' clock. The device code is the one that the poll's
    // body is checked for.
    Account::LinkStart link(qint64 expiresIn = 600) const { return {"dev-7", "ABCD-EFGH", "https://x.test/go", expiresIn}; }
};

} // namespace

TEST(Account, ShippedKeyIsAP256PublicKeyOfItsOwn)
{
    // 124 Base64 characters are 31 groups of four, room for 93 bytes; less two of padding, that is
    // the 91 bytes checked below.
    ASSERT_EQ(qstrlen(AccountKey::kMaker), 124u);
    const auto der = Signature::decodeBase64(AccountKey::kMaker);
    ASSERT_TRUE(der.has_value());
    EXPECT_EQ(der->size(), 91);
    EXPECT_EQ(der->left(26).toHex(), "3059301306072a8648ce3d020106082a8648ce3d030107034200");
    // The two keys must differ, or a signature made with the update key would also pass for an
    // account statement.
    EXPECT_NE(QByteArray(AccountKey::kMaker), QByteArray(UpdateKey::kMaker));
}

TEST(Account, StartPostsAnEmptyObjectAndReadsItsStatus)
{
    SignIn w;
    struct Case { Answer answer; std::string error; };
    // The server's own text is used when "error" is a string, even an empty one. A number there,
    // or an empty body, falls back to the status. A 200 answer without its lifetime is an error as
    // well.
    const Case cases[] = {
        {{503, R"({"error":"Busy"})"}, "Busy"},
        {{503, ""}, "The server answered 503."},
        {{500, R"({"error":""})"}, ""},
        {{500, R"({"error":7})"}, "The server answered 500."},
        {{200, R"({"deviceCode":"d","userCode":"U-1","url":"https://x.test/go"})"}, "lacks the whole number"},
        {{200, R"({"deviceCode":"d","userCode":"U-1","url":"https://x.test/go","expiresIn":600})"}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.body.toStdString());
        w.server.queue("/api/auth/start", {c.answer});
        Account::LinkStart link;
        // The link is assigned inside the call, so it keeps its default values when start throws.
        const std::string error = errorOf([&] { link = await(Account::start()); });
        if (c.error.empty()) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
        // An empty error alone does not mean success, as the 500 answer with an empty text gives
        // one too; the status tells whether the link was filled.
        if (error.empty() && c.answer.status == 200) {
            EXPECT_EQ(link.deviceCode, "d");
            EXPECT_EQ(link.userCode, "U-1");
            EXPECT_EQ(link.expiresIn, 600);
        }
    }
    EXPECT_EQ(w.server.methods().value(0), "POST");
    EXPECT_EQ(w.server.bodies().value(0), "{}");
}

// Each request's time-out is the whole request's, and an answer has a size.
TEST(Account, ASlowOrHugeStartAnswerEndsTheStart)
{
    SignIn w;
    Account::Pacing pacing = w.pacing();
    pacing.requestTimeout = std::chrono::milliseconds(300);
    const QByteArray start = AccountServer::startAnswer("https://x.test/go");
    const std::string noAnswer = "The account server did not answer in time. Try again later.";
    const std::string tooLarge = "The account server's answer is too large to be a sign-in answer.";
    struct Case { const char *name; Answer answer; std::string error; };
    // Bytes that keep trickling in must not extend the time allowed. The huge answers are 3 × 1024
    // pieces of 1024 bytes, 3 MB in all, and the limit must also hold where no length was
    // announced.
    const Case cases[] = {
        {"silent", Answer::never(), noAnswer},
        {"a trickle of a start answer", Answer::trickle(start, 20), noAnswer},
        {"3 MB announced", Answer::huge(QByteArray(1024, ' '), 3 * 1024), tooLarge},
        {"3 MB not announced", Answer::huge(QByteArray(1024, ' '), 3 * 1024, false), tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w.server.queue("/api/auth/start", {c.answer});
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorOf([&] { await(Account::start(pacing)); }), c.error);
        // Far below the default time-out of 15 s, so the case ended by its own 300 ms or by the
        // size limit.
        EXPECT_LT(clock.elapsed(), 3000);
    }
    // The same trickle at a quicker pace and with 8 s to spare: slowness by itself is no error.
    w.server.queue("/api/auth/start", {Answer::trickle(start, 1)});
    pacing.requestTimeout = std::chrono::seconds(8);
    EXPECT_EQ(await(Account::start(pacing)).userCode, "ABCD-EFGH") << "slow but whole in time";
    // The cases above set time-outs of their own, so the default is checked separately.
    EXPECT_EQ(Account::Pacing{}.requestTimeout, std::chrono::seconds(15));
}

// A poll the server did not answer in time is sent again at the next interval,
// while the code holds; it neither ends the sign-in nor is an error.
TEST(Account, APollNotAnsweredInTimeIsSentAgain)
{
    SignIn w;
    Account::Pacing pacing = w.pacing();
    pacing.requestTimeout = std::chrono::milliseconds(200);
    const QByteArray statement = w.genuine();
    // Silence, an answer cut off by the time-out, "not yet" and at last the statement: four polls,
    // and none of the first three ends the wait.
    w.server.queue("/api/auth/poll",
                   {Answer::never(), Answer::trickle(statement, 20), {202, ""}, {200, statement}});
    EXPECT_TRUE(await(Account::wait(w.link(), pacing)));
    EXPECT_EQ(w.polls(), 4);
    EXPECT_EQ(PrivateStore::get("account-token"), QString::fromUtf8(statement));

    // A server that never answers: the codes expire (polls at 3, 6 and 9 s of a
    // code valid for 7 s), without an error.
    PrivateStore::set("account-token", QString("earlier"));
    // A standing answer, where queue() above gave one answer for each poll, so this wait can end
    // only by expiry.
    w.server.answer("/api/auth/poll", Answer::never());
    const int before = w.polls();
    EXPECT_FALSE(await(Account::wait(w.link(7), [&] {
        Account::Pacing p = pacing;
        // Counts only the polls made since this wait began, so its clock starts at 0 s again
        // although four polls went before.
        p.clock = [&w, before] { return kSignInStart.addSecs(3 * (w.polls() - before)); };
        return p;
    }())));
    EXPECT_EQ(w.polls() - before, 3);
    EXPECT_EQ(PrivateStore::get("account-token"), "earlier");
}

TEST(Account, PollingGoesOnThrough202And429AndStoresTheStatement)
{
    SignIn w;
    const QByteArray statement = w.genuine();
    // 429 is handled like 202: its body is not shown as an error, and polling goes on.
    w.server.queue("/api/auth/poll", {{202, ""}, {202, ""}, {429, "slow down"}, {200, statement}});
    EXPECT_TRUE(await(Account::wait(w.link(), w.pacing())));
    EXPECT_EQ(w.polls(), 4);
    EXPECT_EQ(w.server.bodies().value(0), R"({"deviceCode":"dev-7"})");
    // The statement is stored exactly as it was received, so its signature can be checked again
    // later.
    EXPECT_EQ(PrivateStore::get("account-token"), QString::fromUtf8(statement));
    // Judged at the tests' start time and not by the machine's clock, as the statement's expiry
    // was counted from there.
    const auto claims = Account::verify(PrivateStore::get("account-token"), kStart);
    ASSERT_TRUE(claims.has_value());
    EXPECT_EQ(claims->name, "Ada");
}

TEST(Account, PollFailuresKeepTheStoredStatement)
{
    SignIn w;
    // Not a real statement, just a mark that shows whether a failed poll overwrote what was there.
    PrivateStore::set("account-token", QString("earlier"));
    struct Case { Answer answer; std::string error; };
    // The last three arrive with status 200 and still fail: a kind in the wrong case, an expiry
    // one second before the start, and an object with neither payload nor signature. All three
    // give the same message.
    const Case cases[] = {
        {{400, R"({"error":"Denied by the server"})"}, "Denied by the server"},
        {{400, R"({"error":400})"}, "The server answered 400."},
        {{503, ""}, "The server answered 503."},
        {{200, w.genuine("Account")}, "The sign-in answer could not be verified."},
        {{200, w.genuine("account", -1)}, "The sign-in answer could not be verified."},
        {{200, "{}"}, "The sign-in answer could not be verified."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.answer.body.toStdString());
        w.server.queue("/api/auth/poll", {c.answer});
        EXPECT_EQ(errorOf([&] { await(Account::wait(w.link(), w.pacing())); }), c.error);
        EXPECT_EQ(PrivateStore::get("account-token"), "earlier");
    }
}

TEST(Account, ExpiredCodesEndTheWaitingWithoutError)
{
    SignIn w;
    // The server never gets further than "not yet", so only the codes' lifetime can end these
    // waits.
    w.server.answer("/api/auth/poll", {202, ""});
    // With a lifetime of 0 s the deadline is already there when the wait begins, so it must be
    // checked before the first poll.
    EXPECT_FALSE(await(Account::wait(w.link(0), w.pacing())));
    EXPECT_EQ(w.polls(), 0) << "nothing is sent for codes already expired";
    // Polls at 3, 6 and 9 s; the deadline at 7 s has passed after the third.
    EXPECT_FALSE(await(Account::wait(w.link(7), w.pacing())));
    // The count covers both waits, and the first one added nothing to it.
    EXPECT_EQ(w.polls(), 3);
}

TEST(Account, CancellingStopsThePolling)
{
    SignIn w;
    w.server.answer("/api/auth/poll", {202, ""});
    // The codes hold for 600 s, so it is the cancelling and not their expiry that ends the
    // polling.
    QFuture<bool> waiting = Account::wait(w.link(), {std::chrono::milliseconds(20), {}});
    // Two polls show that the polling repeats before it is cancelled.
    while (w.polls() < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    waiting.cancel();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(waiting.isCanceled());
    // One more than the two waited for is allowed, since a poll may already have been on its way.
    EXPECT_LE(w.polls(), 3);
    const int after = w.polls();
    t.restart();
    while (t.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Another 100 ms would have room for about five polls at 20 ms apart, so an unchanged count
    // means that the polling has stopped.
    EXPECT_EQ(w.polls(), after);
}

TEST(Account, AStatementThatCannotBeStoredIsNotASignIn)
{
    SignIn w;
    // A folder where the statement's file belongs: no file can replace it.
    PrivateStore::get("account-token");
    ASSERT_TRUE(QDir().mkpath(w.mac.dataDir() + "/private/account-token/x"));
    // The statement is genuine, so the error below can come only from storing it.
    w.server.queue("/api/auth/poll", {{200, w.genuine()}});
    EXPECT_EQ(errorOf([&] { await(Account::wait(w.link(), w.pacing())); }),
              "The sign-in could not be saved on this Mac, so you are not signed in.");
    // Nothing that would pass as a sign-in may be left behind after the failure.
    EXPECT_FALSE(Account::verify(PrivateStore::get("account-token")).has_value());
}

TEST(Account, VerifyAcceptsOnlyGenuineCurrentAccountStatements)
{
    SignIn w;
    TestSigner stranger;
    const QByteArray payload = claimsJson("account", kStart.addSecs(60).toMSecsSinceEpoch());
    const QByteArray raw = w.signer.signRaw(payload);
    // Adds fields to a properly signed envelope. A key that exists already is replaced, which is
    // how the payload case swaps the text under an unchanged signature.
    const auto with = [&](const QJsonObject &extra) {
        QJsonObject o = QJsonDocument::fromJson(TestSigner::envelope(payload, raw)).object();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
        return QString::fromUtf8(QJsonDocument(o).toJson());
    };
    // Signed with the right key, so that its refusal comes from the owner field being text and not
    // from the signature.
    const QByteArray noOwnerType = claimsJson("account", kStart.addSecs(60).toMSecsSinceEpoch(), {{"owner", "yes"}});
    struct Case { const char *what; std::optional<QString> text; bool genuine; };
    // Raw and DER signatures are both accepted. An unknown key is tolerated when its value is text
    // but not when it is a number. No text, empty text and text that is not JSON are plain
    // refusals, not errors.
    const Case cases[] = {
        {"raw signature", QString(TestSigner::envelope(payload, raw)), true},
        {"DER signature", QString(TestSigner::envelope(payload, w.signer.signDer(payload))), true},
        {"extra text key", with({{"keyId", "k1"}}), true},
        {"extra number key", with({{"keyId", 1}}), false},
        {"another key's signature", QString(TestSigner::envelope(payload, stranger.signRaw(payload))), false},
        {"payload not base64", with({{"payload", "e30=\n"}}), false},
        {"no signature", QString(R"({"payload":"e30="})"), false},
        {"capital kind", QString(w.genuine("Account")), false},
        {"expired a second ago", QString(w.genuine("account", -1)), false},
        {"owner of the wrong type", QString(TestSigner::envelope(noOwnerType, w.signer.signRaw(noOwnerType))), false},
        {"nothing", std::nullopt, false},
        {"empty", QString(""), false},
        {"not JSON", QString("signed!"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Account::verify(c.text, kStart).has_value(), c.genuine) << c.what;
}

TEST(Account, OnlySecureOrLocalPagesAreOpened)
{
    struct Case { const char *url; bool open; };
    // Plain http is allowed only for this machine, with or without a port. An https address
    // without a host is refused, as are other schemes and text that is no address at all.
    const Case cases[] = {
        {"https://account.zorvek.dev/device?c=1", true}, {"http://127.0.0.1:4000/device", true},
        {"http://localhost/device", true},               {"http://account.zorvek.dev/device", false},
        {"file:///etc/passwd", false},                   {"javascript:alert(1)", false},
        {"zorvek://sign-in", false},                     {"https://", false},
        {"", false},                                     {"-a Terminal", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Account::openable(c.url), c.open) << c.url;
}

TEST(Account, AnUnusableServerAddressSendsNothing)
{
    SignIn w;
    // Replaces the address that the world's constructor had written, so start finds this one when
    // it reads the settings.
    w.mac.tool("defaults", {"write", "dev.zorvek.mac", "accountServer", "-string", "ftp://127.0.0.1/x"});
    EXPECT_EQ(errorOf([] { await(Account::start()); }),
              "The account server address in the settings is not a web address. Nothing was sent.");
    // The address is judged before any request is made, so the loopback server has seen nothing.
    EXPECT_TRUE(w.server.requests().isEmpty());
}
