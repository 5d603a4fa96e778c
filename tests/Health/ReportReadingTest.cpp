#include "Monitor/ReportJson.h"
#include "Monitor/ReportText.h"

#include <gtest/gtest.h>

namespace {

const QString R = QString(QChar::ReplacementCharacter);

TEST(ReportText, DecodesIllFormedSequencesAsOneReplacementEach)
{
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", QStringLiteral("café")},
        {"ab\xc3", "ab" + R},                       // a character cut at the end
        {"ab\xf0\x9f\x98", "ab" + R},               // a four-byte one cut after three
        {"a\xe2\x82z", "a" + R + "z"},              // cut in the middle
        {"a\xff\xfe" "b", "a" + R + R + "b"},       // stray bytes, one each
        {"a\xc0\xaf" "b", "a" + R + R + "b"},       // overlong form
        {"a\xed\xa0\x80" "b", "a" + R + R + R + "b"}, // surrogate code point
        {QByteArray("a\0b", 3), QString::fromUtf8("a\0b", 3)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReportText::decode(c.bytes), c.text) << c.bytes.toHex().constData();
}

TEST(ReportText, PrefixCountsUserPerceivedCharacters)
{
    EXPECT_EQ(ReportText::prefix("abcdef", 4), "abcd");
    EXPECT_EQ(ReportText::prefix("abc", 4), "abc");
    const QString flags = QStringLiteral("🇫🇷🇩🇪🇮🇹"); // three characters of four code units each
    EXPECT_EQ(ReportText::prefix(flags, 2), QStringLiteral("🇫🇷🇩🇪"));
    EXPECT_EQ(ReportText::prefix(flags, 3), flags);
}

TEST(ReportJson, ReadsObjectsAndRefusesEverythingElse)
{
    const struct
    {
        const char *text;
        bool object;
        bool cut;
    } cases[] = {
        {R"({"a":"x"})", true, false},
        {" \n{ \"a\" : \"x\" , \"n\" : [1, -2.5e3, {\"b\": null}, true, false] }\r\n", true, false},
        {"{}", true, false},
        {R"({"a":"x"} trailing)", false, false},
        {R"({"a":"x"}{"b":"y"})", false, false},
        {R"(["a"])", false, false},
        {R"("a")", false, false},
        {"", false, false},
        {"Process:  Foo [12]", false, false},
        {R"({"a":"x",})", false, false},
        {R"({"a" "x"})", false, false},
        {R"({"a":01})", false, false},
        {R"({"a":tru})", false, false},
        {R"({"a":"\q"})", false, false},
        {"{\"a\":\"tab\there\"}", false, false}, // raw control character in a string
        {R"({"a":[1,]})", false, false},
        {R"({"a":"x","b":{"c":[1,2)", true, true},
        {R"({"a":"x","b":"unfinished)", true, true},
        {R"({"a":12)", true, true},
        {"{", true, true},
        {R"({"a":"x","b":{"c":[1,2)] garbage)", false, false},
    };
    for (const auto &c : cases) {
        const ReportJson json{QByteArrayView(c.text)};
        EXPECT_EQ(json.isObject(), c.object) << c.text;
        EXPECT_EQ(json.isCut(), c.cut) << c.text;
    }
}

TEST(ReportJson, GivesStringsAndObjectsByKey)
{
    const QByteArray text = R"({"s":"a\"b\\c\/d\n\u00e9\ud83d\ude00\ud800","n":5,"o":{"t":"EXC"},"d":"first","d":"last",)"
                            R"("k\u0065y":"escaped key",)"
                            "\"big\":\"caf\xc3\xa9 \xff\"}";
    const ReportJson json{QByteArrayView(text)};
    ASSERT_TRUE(json.isObject());
    EXPECT_EQ(json.string("s"), QStringLiteral("a\"b\\c/d\né😀") + R);
    EXPECT_EQ(json.string("n"), std::nullopt);
    EXPECT_EQ(json.string("o"), std::nullopt);
    EXPECT_EQ(json.string("missing"), std::nullopt);
    EXPECT_EQ(json.object("s"), std::nullopt);
    ASSERT_TRUE(json.object("o"));
    EXPECT_EQ(json.object("o")->string("t"), "EXC");
    EXPECT_EQ(json.string("d"), "last");
    EXPECT_EQ(json.string("key"), "escaped key");
    EXPECT_EQ(json.string("big"), QStringLiteral("café ") + R);
}

TEST(ReportJson, CutObjectKeepsTheMembersCompletedBeforeTheCut)
{
    const QByteArray text = R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"},"name":"done","threads":[{"id":1},{"frames":[)";
    const ReportJson json{QByteArrayView(text)};
    EXPECT_TRUE(json.isCut());
    EXPECT_EQ(json.object("exception")->string("signal"), "SIGSEGV");
    EXPECT_EQ(json.string("name"), "done");
    EXPECT_EQ(json.string("threads"), std::nullopt);

    const ReportJson bad{QByteArrayView(R"({"name":"done","x":[1} )")};
    EXPECT_FALSE(bad.isObject());
    EXPECT_EQ(bad.string("name"), std::nullopt);
}

TEST(ReportJson, DeepNestingCostsNoStack)
{
    const QByteArray deep = "{\"a\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
    EXPECT_TRUE(ReportJson(QByteArrayView(deep)).isObject());
    const QByteArray open = "{\"a\":" + QByteArray(200000, '[');
    EXPECT_TRUE(ReportJson(QByteArrayView(open)).isCut());
}

} // namespace
