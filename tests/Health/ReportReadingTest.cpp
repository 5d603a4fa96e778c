/*
 * Checks how the bytes of a crash report become text and how far a JSON object can be read when it
 * is broken or cut short. The ReportText tests fix the decoding of ill-formed UTF-8 and the
 * counting of characters for a prefix. The ReportJson tests build a reader over a byte view, look
 * at how reading ended, and then ask for members by key, since members read before a break or cut
 * stay available.
 */
#include "Monitor/ReportJson.h"
#include "Monitor/ReportText.h"

#include <gtest/gtest.h>

namespace {

const QString R = QString(QChar::ReplacementCharacter);

TEST(ReportText, DecodesIllFormedSequencesAsOneReplacementEach)
{
    // A sequence that starts well and is cut gives one replacement, and a byte that cannot belong
    // to a character gives one each: ED may not be followed by A0, so the surrogate form gives
    // three. Some literals are split before the b because a hex escape would take it as a further
    // digit.
    const struct
    {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xc3\xa9", QStringLiteral("café")},
        {"ab\xc3", "ab" + R},          // a character cut at the end
        {"ab\xf0\x9f\x98", "ab" + R},  // a four-byte one cut after three
        {"a\xe2\x82z", "a" + R + "z"}, // cut in the middle
        {"a\xff\xfe"
         "b",
         "a" + R + R + "b"}, // stray bytes, one each
        {"a\xc0\xaf"
         "b",
         "a" + R + R + "b"}, // overlong form
        {"a\xed\xa0\x80"
         "b",
         "a" + R + R + R + "b"}, // surrogate code point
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
    // Two flags are 8 of the 12 code units; a cut by code units could leave half a character.
    EXPECT_EQ(ReportText::prefix(flags, 2), QStringLiteral("🇫🇷🇩🇪"));
    EXPECT_EQ(ReportText::prefix(flags, 3), flags);
}

TEST(ReportJson, HowReadingEnds)
{
    using End = ReportJson::End;
    // Broken means that a character cannot follow what came before, Cut that the text ran out
    // while it was still valid. After the closing brace only white space may come.
    const struct
    {
        const char *text;
        End end;
        bool readA; // the member "a" was read
    } cases[] = {
        {R"({"a":"x"})", End::Closed, true},
        {" \n{ \"b\" : [1, -2.5e3, {\"c\": null}, true, false] , \"a\" : \"x\" }\r\n", End::Closed, true},
        {"{}", End::Closed, false},
        {R"(["a"])", End::NotObject, false},
        {R"("a")", End::NotObject, false},
        {"", End::NotObject, false},
        {"Process:  Foo [12]", End::NotObject, false},
        {R"({"a":"x"} trailing)", End::Broken, true},
        {R"({"a":"x"}{"b":"y"})", End::Broken, true},
        {R"({"a":"x",})", End::Broken, true},
        {R"({"a" "x"})", End::Broken, false},
        {R"({"b":01,"a":"x"})", End::Broken, false},
        {R"({"a":"x","b":tru})", End::Broken, true},
        {R"({"a":"\q"})", End::Broken, false},
        {"{\"a\":\"tab\there\"}", End::Broken, false}, // raw control character in a string
        {R"({"b":[1,],"a":"x"})", End::Broken, false},
        {R"({"b":{"c":[1,2)],"a":"x"})", End::Broken, false},
        {R"({"a":"x","b":{"c":[1,2)", End::Cut, true},
        {R"({"a":"x","b":"unfinished)", End::Cut, true},
        {R"({"b":12)", End::Cut, false},
        {R"({"a":"x")", End::Cut, true},
        {"{", End::Cut, false},
    };
    for (const auto &c : cases) {
        const ReportJson json{QByteArrayView(c.text)};
        EXPECT_EQ(json.end(), c.end) << c.text;
        EXPECT_EQ(json.isObject(), c.end != End::NotObject) << c.text;
        EXPECT_EQ(json.string("a").has_value(), c.readA) << c.text;
    }
}

TEST(ReportJson, GivesStringsAndObjectsByKey)
{
    // The last piece is an ordinary literal, since a raw one would keep \xc3 as four characters.
    const QByteArray text =
        R"({"s":"a\"b\\c\/d\n\u00e9\ud83d\ude00\ud800","n":5,"o":{"t":"EXC"},"d":"first","d":"last",)"
        R"("k\u0065y":"escaped key",)"
        "\"big\":\"caf\xc3\xa9 \xff\"}";
    const ReportJson json{QByteArrayView(text)};
    ASSERT_EQ(json.end(), ReportJson::End::Closed);
    // The two escaped surrogates join into one emoji, while the lone one at the end becomes a
    // replacement.
    EXPECT_EQ(json.string("s"), QStringLiteral("a\"b\\c/d\né😀") + R);
    EXPECT_EQ(json.string("n"), std::nullopt);
    EXPECT_EQ(json.string("o"), std::nullopt);
    EXPECT_EQ(json.string("missing"), std::nullopt);
    EXPECT_EQ(json.object("s"), std::nullopt);
    ASSERT_TRUE(json.object("o"));
    EXPECT_EQ(json.object("o")->string("t"), "EXC");
    // Of two members with the same key the first counts.
    EXPECT_EQ(json.string("d"), "first");
    EXPECT_EQ(json.string("key"), "escaped key");
    EXPECT_EQ(json.string("big"), QStringLiteral("café ") + R);
}

TEST(ReportJson, StopsAtTheMemberAskedFor)
{
    const QByteArray text =
        R"({"exception":"text","a":"x","exception":{"type":"EXC_BAD_ACCESS"},"b":"y","threads":[1,2,3]})";
    // Stops only where the named member's value begins with the brace: the first exception is a
    // text and is passed over, the second is an object and ends the reading before b.
    const ReportJson json(QByteArrayView(text), ReportJson::Until{"exception", '{'});
    EXPECT_EQ(json.end(), ReportJson::End::Stopped);
    EXPECT_EQ(json.string("a"), "x");
    EXPECT_EQ(json.string("b"), std::nullopt);
    EXPECT_EQ(json.string("exception"), "text");
    EXPECT_EQ(json.object("exception"), std::nullopt); // the first member of that name decides
    EXPECT_EQ(ReportJson(QByteArrayView(text), ReportJson::Until{"missing", '{'}).end(), ReportJson::End::Closed);
}

TEST(ReportJson, CutObjectKeepsTheMembersCompletedBeforeTheCut)
{
    const QByteArray text =
        R"({"exception":{"type":"EXC_BAD_ACCESS","signal":"SIGSEGV"},"name":"done","threads":[{"id":1},{"frames":[)";
    const ReportJson json{QByteArrayView(text)};
    EXPECT_EQ(json.end(), ReportJson::End::Cut);
    EXPECT_EQ(json.object("exception")->string("signal"), "SIGSEGV");
    EXPECT_EQ(json.string("name"), "done");
    EXPECT_EQ(json.string("threads"), std::nullopt);
}

TEST(ReportJson, DeepNestingCostsNoStack)
{
    // A reader that called itself for each bracket would risk running out of stack at this depth.
    const QByteArray deep = "{\"a\":" + QByteArray(200000, '[') + QByteArray(200000, ']') + "}";
    EXPECT_EQ(ReportJson(QByteArrayView(deep)).end(), ReportJson::End::Closed);
    const QByteArray open = "{\"a\":" + QByteArray(200000, '[');
    EXPECT_EQ(ReportJson(QByteArrayView(open)).end(), ReportJson::End::Cut);
}

} // namespace
