#pragma once

#include "Assistant/AgentSuggestion.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

// A button the assistant offered under one of its answers, and what became of
// it. Beside the fields, how its row draws it: which lines and buttons it shows.
class ChatSuggestion
{
    Q_GADGET
    Q_PROPERTY(QString id READ idText CONSTANT)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT)
    Q_PROPERTY(QString target MEMBER target CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString detail READ detailText CONSTANT)
    Q_PROPERTY(QString state MEMBER state CONSTANT)
    Q_PROPERTY(bool showsLabel READ showsLabel CONSTANT)
    Q_PROPERTY(bool failed READ failed CONSTANT)
    Q_PROPERTY(QString primaryTitle READ primaryTitle CONSTANT)
    Q_PROPERTY(QString secondaryTitle READ secondaryTitle CONSTANT)
    QML_VALUE_TYPE(chatSuggestion)

public:
    QUuid id = QUuid::createUuid();
    QString kind;   // "tweak", "action" or "page"
    QString target; // tweak id, action id or page name
    QString label;
    std::optional<QString> detail;
    QString state; // empty until the button is used

    static constexpr QStringView kApplying = u"Applying\u2026";

    // A new suggestion (new id, no state) for one the agent made.
    static ChatSuggestion from(const AgentSuggestion &offer);

    QString idText() const { return id.toString(QUuid::WithoutBraces); }
    QString detailText() const { return detail.value_or(QString()); }

    // A page button carries its label on the button instead.
    bool showsLabel() const { return kind != QLatin1String("page"); }
    bool failed() const { return state == QLatin1String("Failed"); }
    // "Apply" or "Do it", shown while the button was not used or failed; empty
    // for kinds without one.
    QString primaryTitle() const;
    // "Show", the label of a page button, or "Open page".
    QString secondaryTitle() const;

    friend bool operator==(const ChatSuggestion &, const ChatSuggestion &) = default;
};

Q_DECLARE_METATYPE(ChatSuggestion)
