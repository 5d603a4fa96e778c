/*
 * Runs the updater's version comparison, feed parsing, feed check and archive download against a
 * server in the same process. A test that needs a key, a feed or a running bundle builds an
 * UpdateFixture first, since its constructor makes the test key the accepted one, sets the running
 * version to 1.0.0 and names the server's feed in the settings. Expected failures go through
 * errorOf(), where an empty text means nothing was thrown. await() turns the event loop, which the
 * server needs as well to answer.
 */
#include "System/AIError.h"
#include "Updates/Signature.h"
#include "Updates/UpdateKey.h"
#include "Updates/Updater.h"

#include "UpdateFixture.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// One sentence covers each refusal over the signature, whether the bytes changed, the key differs
// or the base64 is malformed.
const std::string kNotSigned = "The update information is not signed by Zorvek. It was ignored.";

} // namespace

// Missing parts count as zero, so "1.2" and "1.2.0" are equal and neither is newer. An empty part
// is dropped: "1..3" compares as 1.3 and beats 1.2. A number too big to hold doesn't win, as the
// twenty nines against "1" show.
TEST(Updater, IsNewerComparesNumberByNumber)
{
    struct Case { const char *a; const char *b; bool newer; };
    const Case cases[] = {
        {"1.10", "1.9", true},   {"1.2", "1.2.0", false}, {"1.2.0", "1.2", false}, {"1.2.1", "1.2", true},
        {"2", "1.9.9", true},    {"1.0-beta", "1.0", false}, {"1..3", "1.2", true}, {"", "0", false},
        {"0.7.0", "0.6.0", true}, {"1.9", "1.10", false}, {"+2", "1", true},       {"-1", "0", false},
        {"99999999999999999999", "1", false}, {"1.2", "1.2", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Updater::isNewer(c.a, c.b), c.newer) << c.a << " than " << c.b;
}

TEST(Updater, ShippedKeyIsAP256PublicKey)
{
    // 91 bytes fill 31 groups of three, the last one padded, and 31 * 4 gives the 124 characters.
    ASSERT_EQ(qstrlen(UpdateKey::kMaker), 124u);
    const auto der = Signature::decodeBase64(UpdateKey::kMaker);
    ASSERT_TRUE(der.has_value());
    ASSERT_EQ(der->size(), 91);
    // The fixed 26-byte start leaves 65 bytes of the 91, the length of an uncompressed P-256
    // point.
    EXPECT_EQ(der->left(26).toHex(), "3059301306072a8648ce3d020106082a8648ce3d030107034200");
}

// Whitespace, characters of the URL-safe alphabet, absent padding and padding before the end all
// make the text invalid instead of being skipped. An empty text is valid and decodes to no bytes,
// so a caller can't take a value here as proof of content.
TEST(Updater, Base64IsDecodedStrictly)
{
    struct Case { QByteArray text; bool valid; };
    const Case cases[] = {
        {"", true}, {"YWJj", true}, {"YWI=", true}, {"YQ==", true},
        {"YWI", false}, {"YQ=", false}, {"YQ", false}, {"YW\nJj", false}, {"YWJj\n", false},
        {"YW Jj", false}, {"YW-j", false}, {"Y=Jj", false}, {"YQ==YWJj", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Signature::decodeBase64(c.text).has_value(), c.valid) << c.text.toStdString();
}

TEST(Updater, ParseAcceptsOnlyWhatTheUpdateKeySigned)
{
    UpdateFixture f;
    const QByteArray payload = release("1.1.0").toJson();
    // Same JSON values in other bytes: the signature covers the payload as sent, not its meaning.
    const QByteArray respaced = QJsonDocument::fromJson(payload).toJson(QJsonDocument::Indented);
    QByteArray changed = payload;
    // The replacement keeps the length and leaves valid JSON, so only the signature can give the
    // change away.
    changed.replace("Faster", "Fastes");
    TestSigner stranger;
    const QByteArray raw = f.signer.signRaw(payload);
    const QByteArray der = f.signer.signDer(payload);
    const QByteArray b64 = payload.toBase64();
    // Puts the base64 texts in as they are. envelope() encodes its arguments itself and so can't
    // produce a malformed field.
    auto withFields = [](const QByteArray &p, const QByteArray &s) {
        return "{\"payload\":\"" + p + "\",\"signature\":\"" + s + "\"}";
    };

    struct Case { const char *what; QByteArray answer; std::string error; };
    // The line break is a JSON escape, so the parsed field holds a real newline. It falls after 8
    // characters, a whole number of base64 groups: a lenient decoder would recover the signed
    // bytes and accept them, and only strict decoding refuses.
    const QList<Case> cases = {
        {"raw signature", envelope(payload, raw), ""},
        {"DER signature", envelope(payload, der), ""},
        {"a changed byte", envelope(changed, raw), kNotSigned},
        {"re-spaced payload", envelope(respaced, f.signer.signRaw(payload)), kNotSigned},
        {"another key", envelope(payload, stranger.signRaw(payload)), kNotSigned},
        {"cut signature", envelope(payload, der.left(der.size() - 1)), kNotSigned},
        {"line break in the payload", withFields(b64.left(8) + "\\n" + b64.mid(8), raw.toBase64()), kNotSigned},
        {"unpadded signature", withFields(b64, raw.toBase64(QByteArray::OmitTrailingEquals)), kNotSigned},
        {"stray character", withFields(b64 + "*", raw.toBase64()), kNotSigned},
    };
    for (const Case &c : cases) {
        std::optional<UpdateInfo> got;
        EXPECT_EQ(errorOf([&] { got = Updater::parse(c.answer); }), c.error) << c.what;
        if (c.error.empty()) {
            ASSERT_TRUE(got.has_value()) << c.what;
            EXPECT_EQ(*got, release("1.1.0"));
        }
    }
    // errorOf() keeps just the text, so the exception's type is checked here. Callers can tell an
    // unsigned answer from an undecodable one by AIError.
    try {
        Updater::parse(envelope(changed, raw));
        ADD_FAILURE() << "accepted";
    } catch (const AIError &e) {
        EXPECT_EQ(e.message().toStdString(), kNotSigned);
    }
}

TEST(Updater, ParseDecodingFailuresAndReleasesNotNewer)
{
    UpdateFixture f;
    // Signs even a malformed payload correctly, so that parsing gets past the signature and fails
    // on the content.
    auto signedPayload = [&](const QByteArray &p) { return envelope(p, f.signer.signDer(p)); };
    // The running bundle is 1.0.0. An equal or older release gives an empty result without an
    // error, and 1.0.1 is the first one offered.
    EXPECT_FALSE(Updater::parse(f.signedFeed(release("1.0.0"))).has_value());
    EXPECT_FALSE(Updater::parse(f.signedFeed(release("0.9.9"))).has_value());
    EXPECT_TRUE(Updater::parse(f.signedFeed(release("1.0.1"))).has_value());

    struct Case { const char *what; QByteArray answer; };
    const QList<Case> cases = {
        {"not JSON", "<html>busy</html>"},
        {"no signature", "{\"payload\":\"e30=\"}"},
        {"signature not a text", "{\"payload\":\"e30=\",\"signature\":5}"},
        {"payload missing a key", signedPayload(R"({"version":"2.0","released":"x","url":"u","sha256":"s","notes":[]})")},
        {"size as text", signedPayload(R"({"version":"2.0","released":"x","url":"u","size":"9","sha256":"s","notes":[]})")},
        {"a note not a text", signedPayload(R"({"version":"2.0","released":"x","url":"u","size":9,"sha256":"s","notes":[1]})")},
    };
    for (const Case &c : cases) {
        try {
            Updater::parse(c.answer);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const AIError &) {
            // Landing here means a decoding failure was reported with the type kept for bad
            // signatures.
            ADD_FAILURE() << c.what << ": reported as unsigned";
        } catch (const std::runtime_error &e) {
            // The wording is left open; it just may not be empty.
            EXPECT_STRNE(e.what(), "") << c.what;
        }
    }
    // A key the updater doesn't know is passed over, while a missing or mistyped one fails above.
    const QByteArray extra = R"({"version":"2.0","released":"x","url":"u","size":9,"sha256":"s","notes":[],"more":1})";
    EXPECT_EQ(Updater::parse(signedPayload(extra))->size, 9);
}

TEST(Updater, CheckAsksTheFeedAndReadsItsStatus)
{
    UpdateFixture f;
    struct Case { int status; QByteArray body; std::string error; bool found; };
    // A 404 means there is no release, not a failure. 500 and 302 are reported by number. 204
    // passes as a success, so its empty body reaches the JSON parser and fails there. Release
    // "1.0" equals the running 1.0.0, so nothing is found.
    const QList<Case> cases = {
        {404, "missing", "", false},
        {500, "oops", "The update server answered 500.", false},
        {302, "", "The update server answered 302.", false},
        {200, f.signedFeed(release("1.2.0")), "", true},
        {200, f.signedFeed(release("1.0")), "", false},
        {204, "", "The update server's answer is not valid JSON: illegal value.", false},
    };
    for (const Case &c : cases) {
        // Answers are stored by path alone; the server cuts the query off before it looks one up.
        f.server.answer("/feed/latest-mac.json", {c.status, c.body});
        std::optional<UpdateInfo> got;
        EXPECT_EQ(errorOf([&] { got = await(Updater::check()); }), c.error) << c.status;
        EXPECT_EQ(got.has_value(), c.found) << c.status;
    }
    // The recorded request keeps its query, which carries the running version and the system.
    EXPECT_EQ(f.server.requests().value(0), "/feed/latest-mac.json?v=1.0.0&os=mac");
}

// The check's time-out is the whole request's, and its answer has a size: a feed
// trickling one byte at a time and one sending more than a feed's answer both end
// with a sentence of their own, within moments.
TEST(Updater, ASlowOrHugeFeedEndsTheCheck)
{
    using Answer = LoopbackServer::Answer;
    UpdateFixture f;
    const QByteArray feed = f.signedFeed(release("1.2.0"));
    struct Case
    {
        const char *name;
        Answer answer;
        std::string error;
    };
    const std::string noAnswer = "The update server did not answer in time. Try again later.";
    const std::string tooLarge = "The update server's answer is too large to be update information. It was ignored.";
    // At 20 ms a byte, a 400 ms limit lets about 20 bytes through, so a time-out restarted by each
    // byte would not fire in time. The silent server sends its headers at once and its single byte
    // after a minute. 1024 bytes times 3072 make 3,145,728; without an announced length the excess
    // can be noticed only by counting what arrives.
    const Case cases[] = {
        {"a trickle of the signed feed", Answer::trickle(feed, 20), noAnswer},
        {"a silent server", Answer::trickle(" ", 60000), noAnswer},
        {"3 MB announced", Answer::huge(QByteArray(1024, ' '), 3 * 1024), tooLarge},
        {"3 MB not announced", Answer::huge(QByteArray(1024, ' '), 3 * 1024, false), tooLarge},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        f.server.answer("/feed/latest-mac.json", c.answer);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(errorOf([&] { await(Updater::check(std::chrono::milliseconds(400))); }), c.error);
        // Well below await()'s own 10 s, so the check must have ended by itself.
        EXPECT_LT(clock.elapsed(), 3000);
    }
    // Just under the limit is read, and a feed that is slow but whole in time is taken.
    f.server.answer("/feed/latest-mac.json", Answer{200, "{}" + QByteArray(Updater::kFeedLimit - 2, ' ')});
    // Two braces and kFeedLimit - 2 spaces make exactly kFeedLimit bytes, so the limit itself is
    // still allowed. The complaint about missing fields shows that the body was read and parsed.
    EXPECT_EQ(errorOf([&] { await(Updater::check(std::chrono::milliseconds(2000))); }),
              "The update server's answer lacks a text \"payload\" or \"signature\".");
    f.server.answer("/feed/latest-mac.json", Answer::trickle(feed, 1));
    // The 8 s given here stay under await()'s 10 s, so the check's own time-out would show first.
    EXPECT_EQ(await(Updater::check(std::chrono::milliseconds(8000)))->version, "1.2.0");
    // Compared rather than waited for, as await() gives up after 10 s.
    EXPECT_EQ(Updater::kCheckTimeout, std::chrono::seconds(20));
}

TEST(Updater, BundleWithoutVersionReportsTheDefaultOne)
{
    UpdateFixture f;
    // Replaces the fixture's 1.0.0 bundle with one whose Info.plist has no version.
    AppBundle::setPath(makeBundle(f.mac.tempDir() + "/Old/Zorvek.app", ""));
    EXPECT_EQ(Updater::current(), "0.6.0");
    // No answer was set for the feed, so the server returns its 404 and the check finds nothing.
    EXPECT_FALSE(await(Updater::check()).has_value());
    EXPECT_EQ(f.server.requests(), QStringList({"/feed/latest-mac.json?v=0.6.0&os=mac"}));
}

TEST(Updater, UnusableFeedSettingAsksNothing)
{
    UpdateFixture f;
    // Overwrites the feed address the fixture stored. A file address is refused before any request
    // goes out.
    f.mac.tool("defaults", {"write", "dev.zorvek.mac", "updateFeed", "-string", "file:///etc/feed"});
    EXPECT_FALSE(Updater::manifestURL().isValid());
    EXPECT_FALSE(errorOf([] { await(Updater::check()); }).empty());
    EXPECT_TRUE(f.server.requests().isEmpty());
}

TEST(UpdaterDownload, ProvesSizeAndDigest)
{
    UpdateFixture f;
    const QByteArray body = "PK\x03\x04 pretend archive bytes";
    f.server.answer("/a.zip", {200, body});
    f.server.answer("/missing.zip", {404, body});
    const QString url = f.server.url("/a.zip").toString();

    UpdateInfo exact = release("1.1.0", url, body);
    UpdateInfo lower = exact;
    lower.sha256 = lower.sha256.toLower();
    // release() writes the digest in lower case, so this copy is the one that shows case is
    // ignored.
    UpdateInfo upper = exact;
    upper.sha256 = upper.sha256.toUpper();
    // The body has 26 bytes. Sizes of 25 and 27 must fail although the digest fits the whole body.
    UpdateInfo shortBy1 = release("1.1.0", url, body); // digest of the whole body, size one less
    shortBy1.size = body.size() - 1;
    UpdateInfo longBy1 = exact;
    longBy1.size = body.size() + 1;
    UpdateInfo otherDigest = release("1.1.0", url, body + "x");
    // release() counted the added "x", giving 27. Setting 26 again lets the size pass, so the
    // digest alone fails.
    otherDigest.size = body.size();
    UpdateInfo badAddress = exact;
    badAddress.url = "not an address";
    // Size and digest decide, so the right bytes are accepted even under a 404.
    UpdateInfo statusIgnored = release("1.1.0", f.server.url("/missing.zip").toString(), body);
    // The version becomes part of the file name. This one would lead out of the folder, so
    // "update" takes its place.
    UpdateInfo oddVersion = release("1.2/../../x", url, body);

    const std::string wrongSize = "The download has the wrong size. Try again.";
    struct Case { const char *what; UpdateInfo info; std::string error; QString name; };
    const QList<Case> cases = {
        {"exact", exact, "", "Zorvek-1.1.0.zip"},
        {"lower-case digest", lower, "", "Zorvek-1.1.0.zip"},
        {"upper-case digest", upper, "", "Zorvek-1.1.0.zip"},
        {"archive one byte longer", shortBy1, wrongSize, ""},
        {"archive one byte shorter", longBy1, wrongSize, ""},
        {"other digest", otherDigest, "The download doesn't match the signed checksum. It was not installed.", ""},
        {"bad address", badAddress, "The update address is invalid.", ""},
        {"status not examined", statusIgnored, "", "Zorvek-1.1.0.zip"},
        {"version unfit for a file name", oddVersion, "", "Zorvek-update.zip"},
    };
    const QString folder = Updater::privateTempDir();
    for (const Case &c : cases) {
        QString path;
        EXPECT_EQ(errorOf([&] { path = await(Updater::download(c.info)); }), c.error) << c.what;
        if (c.error.empty()) {
            EXPECT_EQ(path, folder + "/" + c.name) << c.what;
            QFile got(path);
            ASSERT_TRUE(got.open(QIODevice::ReadOnly));
            EXPECT_EQ(got.readAll(), body);
        }
        // Neither a finished nor a refused download may leave a partial file behind.
        EXPECT_TRUE(QDir(folder).entryList({"*.part"}).isEmpty()) << c.what;
    }
    EXPECT_EQ(folder, f.mac.home() + "/Library/Caches/dev.zorvek.mac/Updates");
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
}

TEST(UpdaterDownload, PrivateFolderMustNotBeALink)
{
    UpdateFixture f;
    const QString elsewhere = f.mac.tempDir() + "/elsewhere";
    QDir().mkpath(elsewhere);
    // The parent must exist before the link can be made in it; only the last folder is a link.
    QDir().mkpath(f.mac.home() + "/Library/Caches/dev.zorvek.mac");
    QFile::link(elsewhere, f.mac.home() + "/Library/Caches/dev.zorvek.mac/Updates");
    EXPECT_FALSE(errorOf([] { Updater::privateTempDir(); }).empty());
    // "archive" is release()'s default body, so size and digest fit and the linked folder is left
    // as the reason to fail.
    f.server.answer("/a.zip", {200, "archive"});
    EXPECT_FALSE(errorOf([&] { await(Updater::download(release("1.1.0", f.server.url("/a.zip").toString()))); }).empty());
    // Nothing may have been written through the link.
    EXPECT_TRUE(QDir(elsewhere).isEmpty());
}
