/*
 * Pins how strictly stored JSON and stored texts are read. A value of the wrong type, out of range
 * or in another spelling comes back as nullopt, not as a converted or default value. Times, ids
 * and seconds are also written, to show that the written form is one the parsers accept.
 */
#include "System/JsonRead.h"
#include "System/StoredForm.h"

#include <QJsonDocument>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

TEST(JsonRead, WholeNumbersAndListsAreReadOnlyInTheirOwnType)
{
    // The limit is 2^53. The number under over is 2^53 + 2, which a double holds exactly, so it is
    // refused for its range and not because it was rounded.
    const QJsonObject o = object(R"({"exact": 9007199254740992, "over": 9007199254740994, "low": -9007199254740992,
        "half": 1.5, "word": "1", "big": 2147483648, "texts": ["a", "b"], "mixed": ["a", 2], "empty": [],
        "holes": ["a", null], "nested": [["a"]], "none": null})");
    EXPECT_EQ(JsonRead::int64(o, "exact"), 9007199254740992LL);
    EXPECT_EQ(JsonRead::int64(o, "low"), -9007199254740992LL);
    for (const char *key : {"over", "half", "word", "none", "missing"})
        EXPECT_EQ(JsonRead::int64(o, key), std::nullopt) << key;
    EXPECT_EQ(JsonRead::int64(o, "big"), 2147483648LL);
    // 2147483648 is one more than a signed 32-bit integer can hold.
    EXPECT_EQ(JsonRead::int32(o, "big"), std::nullopt);

    EXPECT_EQ(JsonRead::textList(o, "texts"), QStringList({"a", "b"}));
    EXPECT_EQ(JsonRead::textList(o, "empty"), QStringList());
    for (const char *key : {"mixed", "holes", "nested", "word", "none", "missing"})
        EXPECT_EQ(JsonRead::textList(o, key), std::nullopt) << key;

    using Optionals = QList<std::optional<QString>>;
    // A null keeps its place as an empty element, so positions still match. A number in the list
    // refuses the whole list.
    EXPECT_EQ(JsonRead::optionalTextList(o, "holes"), Optionals({QString("a"), std::nullopt}));
    EXPECT_EQ(JsonRead::optionalTextList(o, "texts"), Optionals({QString("a"), QString("b")}));
    for (const char *key : {"mixed", "nested", "none", "missing"})
        EXPECT_EQ(JsonRead::optionalTextList(o, key), std::nullopt) << key;

    EXPECT_EQ(JsonRead::array(o, "nested")->size(), 1);
    EXPECT_EQ(JsonRead::array(o, "word"), std::nullopt);
}

TEST(StoredForm, TimesAndIdsReadBackAsWritten)
{
    const QDateTime t(QDate(2026, 12, 21), QTime(4, 55, 0, 700), QTimeZone(3600));
    // 04:55:00.700 one hour ahead of UTC becomes 03:55:00Z: the fraction is cut off, not rounded
    // up.
    EXPECT_EQ(StoredForm::isoTime(t), "2026-12-21T03:55:00Z");
    EXPECT_EQ(StoredForm::parseIsoTime("2026-12-21T05:55:00+02:00"), t.addMSecs(-700).toUTC());
    // In turn: a fraction, a day February lacks, an offset of a full day, a space for the T, and
    // no text.
    for (const char *text : {"2026-12-21T03:55:00.5Z", "2026-02-30T03:55:00Z", "2026-12-21T03:55:00+24:00",
                             "2026-12-21 03:55:00Z", ""})
        EXPECT_EQ(StoredForm::parseIsoTime(text), std::nullopt) << text;

    // Seconds count from the start of 2001 in UTC and keep their fraction; earlier times are
    // negative.
    EXPECT_EQ(StoredForm::referenceSeconds(QDateTime(QDate(2001, 1, 1), QTime(0, 0, 1, 500), QTimeZone::utc())), 1.5);
    EXPECT_EQ(StoredForm::fromReferenceSeconds(-0.25), QDateTime(QDate(2000, 12, 31), QTime(23, 59, 59, 750), QTimeZone::utc()));

    const QUuid id = QUuid::fromString(QStringLiteral("0c6b5e2a-1d3f-4a5b-8c7d-9e0f1a2b3c4d"));
    EXPECT_EQ(StoredForm::uuidText(id), "0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(StoredForm::parseUuid("0c6b5e2a-1d3f-4a5b-8c7d-9e0f1a2b3c4d"), id);
    // QUuid itself accepts braces, so this strictness belongs to parseUuid.
    for (const char *text : {"{0C6B5E2A-1D3F-4A5B-8C7D-9E0F1A2B3C4D}", "0C6B5E2A1D3F4A5B8C7D9E0F1A2B3C4D", "not-a-uuid"})
        EXPECT_EQ(StoredForm::parseUuid(text), std::nullopt) << text;
}
