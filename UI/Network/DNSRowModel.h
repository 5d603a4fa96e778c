#pragma once

#include "KeyedRows.h"

#include "Maintenance/DNSProvider.h"
#include "Maintenance/DNSResult.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

// The Network page's provider rows, one per provider in table order, keyed by the
// provider's id: its name and description, whether it is in use or the fastest,
// its speed-test time (a Theme colour's name beside it), and its button.
class DNSRowModel : public KeyedRows
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        NameRole = FirstDerivedRole,
        DescriptionRole,
        CurrentRole,
        FastestRole,
        HasResultRole,
        TimeTextRole,
        TimeTintRole,
        ButtonTextRole,
        ButtonEnabledRole,
    };

    using KeyedRows::KeyedRows;

    // The note alone, or the servers joined with ", ", " · " and the note.
    static QString description(const DNSProvider &provider);
    // "no answer", or the time's whole milliseconds followed by " ms".
    static QString timeText(const std::optional<double> &ms);
    // The smallest answer time among the results, if any has one.
    static std::optional<double> best(const QList<DNSResult> &results);

protected:
    void watch(AppModel *model) override;
    QList<Row> rowsOf(const AppModel &model) const override;
    QHash<int, QByteArray> derivedRoles() const override;
    QVariant derivedData(const QVariant &value, int role) const override;
};
