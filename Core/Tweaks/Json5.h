#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// A reader for JSON5 documents (UTF-8), producing Qt JSON values. Truth values,
// numbers and texts stay distinct; whole numbers that fit 64 bits are kept exact,
// as QJsonDocument keeps them. Plain JSON reads exactly as QJsonDocument reads it.
namespace Json5 {

struct Error
{
    int line = 0;   // 1-based
    int column = 0; // 1-based, in characters
    QString message;

    // "Syntax error at line 3, column 7: <message>"
    QString text() const;
};

// The document's one value, or nothing with `error` filled in.
std::optional<QJsonValue> parse(const QByteArray &utf8, Error *error = nullptr);

} // namespace Json5
