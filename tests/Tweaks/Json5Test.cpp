/*
 * Feeds short JSON5 texts to Json5::parse and checks both outcomes: the value it returns, or the
 * line, column and message it leaves in Json5::Error. Accepted texts are compared with a plain
 * JSON spelling read by Qt's own parser, so the expected values do not depend on the code under
 * test. Separate tests cover what those tables cannot express, such as infinities, number
 * precision and extreme nesting.
 */
#include "Tweaks/Json5.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Wraps the text in an array because QJsonDocument holds an object or an array at its top level,
// while many expected values are bare: "31" is read as "[31]" and element 0 is handed back.
QJsonValue json(const char *text)
{
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray("[") + text + "]", &e);
    EXPECT_EQ(e.error, QJsonParseError::NoError) << text;
    return d.array().at(0);
}

struct Accepted
{
    const char *json5;
    const char *same; // the same value written as plain JSON
};

struct Rejected
{
    const char *json5;
    int line;
    int column;
};

} // namespace

TEST(Json5, AcceptsTheWholeGrammar)
{
    const Accepted cases[] = {
        {"// comment\n[1, /* inner */ 2]", "[1,2]"},
        {"[1, 2, ]", "[1,2]"},
        {"{a: 1, b: 2,}", R"({"a":1,"b":2})"},
        {"{$id_9: true, _x: false}", R"({"$id_9":true,"_x":false})"},
        {"{caf\\u00e9: 1}", R"({"café":1})"},
        {"{\\u0061b: 1}", R"({"ab":1})"},
        {"{ünïcödé: 1, null: 2, true: 3}", R"({"ünïcödé":1,"null":2,"true":3})"},
        {"'single \"quoted\"'", R"("single \"quoted\"")"},
        {"\"it's\"", R"("it's")"},
        {"'it\\'s'", R"("it's")"},
        {"'line \\\ncontinued'", R"("line continued")"},
        {"'crlf \\\r\ncontinued'", R"("crlf continued")"},
        {R"('\b\f\n\r\t\v\0\\\/\"')", R"("\b\f\n\r\t\u000b\u0000\\/\"")"},
        {R"('\x41\u0042\a')", R"("ABa")"},
        {R"('\ud83d\ude00')", R"("😀")"},
        {"'\u2028 and \u2029 inside'", "\"\u2028 and \u2029 inside\""},
        {"0x1F", "31"},
        {"0XaBc", "2748"},
        {"-0x10", "-16"},
        {".5", "0.5"},
        {"5.", "5"},
        {"+7", "7"},
        {"+.5e1", "5"},
        {"1e3", "1000"},
        {"2.5E-1", "0.25"},
        {"\xEF\xBB\xBF [true]", "[true]"},
        {"\t\v\f \u00a0\u2003[null]\r\n", "[null]"},
        {"{\"a\": 1, \"a\": 2}", R"({"a":2})"},
        {"[[], {}, [[]]]", "[[],{},[[]]]"},
    };
    for (const Accepted &c : cases) {
        Json5::Error error;
        const auto v = Json5::parse(c.json5, &error);
        ASSERT_TRUE(v) << c.json5 << ": " << error.text().toStdString();
        EXPECT_EQ(*v, json(c.same)) << c.json5;
    }
}

TEST(Json5, InfinityAndNaNAreNumbers)
{
    // Tested apart from the table because plain JSON has no spelling for these values and NaN
    // never compares equal to itself.
    const auto v = Json5::parse("[Infinity, -Infinity, +Infinity, NaN, -NaN]");
    ASSERT_TRUE(v);
    const QJsonArray a = v->toArray();
    ASSERT_EQ(a.size(), 5);
    EXPECT_TRUE(std::isinf(a[0].toDouble()) && a[0].toDouble() > 0);
    EXPECT_TRUE(std::isinf(a[1].toDouble()) && a[1].toDouble() < 0);
    EXPECT_TRUE(std::isinf(a[2].toDouble()) && a[2].toDouble() > 0);
    EXPECT_TRUE(std::isnan(a[3].toDouble()));
    EXPECT_TRUE(std::isnan(a[4].toDouble()));
}

TEST(Json5, KeepsTruthValuesNumbersAndTextsApart)
{
    // The fifth number is the largest signed 64-bit integer and must survive exactly, where a
    // double would round it to 2^63. The sixth is beyond that range, so it is compared as a
    // double.
    const auto v = Json5::parse("[1, true, '1', 1.5, 9223372036854775807, 12345678901234567890]");
    ASSERT_TRUE(v);
    const QJsonArray a = v->toArray();
    EXPECT_EQ(a[0].type(), QJsonValue::Double);
    EXPECT_EQ(a[1].type(), QJsonValue::Bool);
    EXPECT_EQ(a[2].type(), QJsonValue::String);
    EXPECT_EQ(a[3].toDouble(), 1.5);
    EXPECT_EQ(a[4].toInteger(), 9223372036854775807LL);
    EXPECT_EQ(a[5].toDouble(), 12345678901234567890.0);
}

TEST(Json5, PlainJsonReadsAsQtReadsIt)
{
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold.
    const char *doc = R"({"id": "dock", "n": [0, -0, 1, 1.0, 1e2, -3.25, 9007199254740993],
        "s": "a\u00e9\n\"", "t": true, "f": false, "z": null, "o": {"k": []}})";
    const auto v = Json5::parse(doc);
    ASSERT_TRUE(v);
    EXPECT_EQ(*v, QJsonValue(QJsonDocument::fromJson(doc).object()));
}

TEST(Json5, RejectsWhatJson5RejectsWithLineAndColumn)
{
    // Positions count from 1, and \r\n is one line break. An unclosed string or comment is
    // reported where it opens, and input that ends too early one past its last character: the 17
    // characters of "// only a comment" give column 18.
    const Rejected cases[] = {
        {"", 1, 1},
        {"// only a comment", 1, 18},
        {"/* unterminated", 1, 1},
        {"[1,\n 2 /* open", 2, 4},
        {"[1 2]", 1, 4},
        {"[,]", 1, 2},
        {"[1,,]", 1, 4},
        {"{a 1}", 1, 4},
        {"{1: 2}", 1, 2},
        {"{'a': 1,, }", 1, 9},
        {"{a-b: 1}", 1, 3},
        {"{\\u0031a: 1}", 1, 2},
        {"{\\x41: 1}", 1, 2},
        {"017", 1, 2},
        {"00", 1, 2},
        {"0x", 1, 3},
        {"1e", 1, 3},
        {".", 1, 1},
        {"+", 1, 1},
        {"3in", 1, 2},
        {"0x1G", 1, 4},
        {"Inf", 1, 1},
        {"undefined", 1, 1},
        {"'abc", 1, 1},
        {"'a\nb'", 1, 3},
        {R"('\1')", 1, 2},
        {R"('\01')", 1, 2},
        {R"('\x4')", 1, 2},
        {R"('\u12G4')", 1, 6},
        {"[1] 2", 1, 5},
        {"[1] /", 1, 5},
        {"tru", 1, 1},
        {"\n\n  ]", 3, 3},
        {"\r\n[x\r\n", 2, 2},
        {"[\"\xff\"]", 1, 3},
    };
    for (const Rejected &c : cases) {
        Json5::Error error;
        EXPECT_FALSE(Json5::parse(c.json5, &error)) << c.json5;
        EXPECT_EQ(error.line, c.line) << c.json5 << ": " << error.text().toStdString();
        EXPECT_EQ(error.column, c.column) << c.json5 << ": " << error.text().toStdString();
        EXPECT_FALSE(error.message.isEmpty());
    }
}

TEST(Json5, DeepNestingIsAnErrorNotACrash)
{
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    Json5::Error error;
    EXPECT_FALSE(Json5::parse(deep, &error));
    // The depth at which the parser gives up is left open, so the column is not compared.
    EXPECT_TRUE(error.text().startsWith("Syntax error at line 1, column "));
}
