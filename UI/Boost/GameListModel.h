#pragma once

#include "KeyedRows.h"

#include "Boost/GameEntry.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// The Boost page's game cards: the boost model's games in its order, keyed by
// path, with what each card shows: its source tag, its status tag ("Boosting"
// on the boosted game, else "Running" while it runs), whether it is the
// boosted one, its Auto switch and whether it can be removed from the list.
class GameListModel : public KeyedRows
{
    Q_OBJECT
    Q_PROPERTY(QString heading READ heading NOTIFY countChanged)
    QML_ELEMENT

public:
    enum Role {
        NameRole = FirstDerivedRole,
        PathRole,
        SourceRole,
        SourcePlainRole,
        StatusRole,
        ActiveRole,
        AutoOnRole,
        RemovableRole,
    };

    using KeyedRows::KeyedRows;

    // Shows a listed game's bundle in the Finder; other paths are not revealed.
    Q_INVOKABLE bool reveal(const QString &path) const;

    // "Your games (3)".
    QString heading() const { return headingText(count()); }
    static QString headingText(int games);
    // "Boosting", "Running" or empty.
    static QString status(bool active, bool running);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
