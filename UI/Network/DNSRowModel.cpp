/*
 * Builds one row per known provider by joining three things from the NetworkModel: the speed-test
 * results, the provider in use and the busy flag. A change in one of them triggers update(), and
 * rowsOf() then yields the whole list again. Each row is a map whose keys are the role names, so
 * derivedData() finds a value by looking up the role's name in it.
 */
#include "DNSRowModel.h"

#include "NetworkModel.h"

#include "Maintenance/NetworkTools.h"

#include <cmath>

QString DNSRowModel::description(const DNSProvider &provider)
{
    if (provider.servers.isEmpty())
        return provider.note;
    return provider.servers.join(QStringLiteral(", ")) + QStringLiteral(" · ") + provider.note;
}

QString DNSRowModel::timeText(const std::optional<double> &ms)
{
    if (!ms)
        return QStringLiteral("no answer");
    // Cut before formatting, because "%.0f" alone would round: 19.7 is shown as "19 ms", not "20
    // ms".
    return QString::asprintf("%.0f ms", std::trunc(*ms));
}

std::optional<double> DNSRowModel::best(const QList<DNSResult> &results)
{
    std::optional<double> smallest;
    // Results without an answer are passed over; if none has a time, the return value stays empty.
    for (const DNSResult &r : results)
        if (r.ms && (!smallest || *r.ms < *smallest))
            smallest = r.ms;
    return smallest;
}

void DNSRowModel::watch(AppModel *model)
{
    // Each signal covers one input of rowsOf(): the results, the provider in use, and whether the
    // buttons are enabled.
    NetworkModel *network = model->network();
    connect(network, &NetworkModel::resultsChanged, this, &DNSRowModel::update);
    connect(network, &NetworkModel::dnsChanged, this, &DNSRowModel::update);
    connect(network, &NetworkModel::busyChanged, this, &DNSRowModel::update);
}

QList<KeyedRows::Row> DNSRowModel::rowsOf(const AppModel &model) const
{
    const NetworkModel &network = *model.network();
    const std::optional<double> fastest = best(network.results());
    const std::optional<DNSProvider> inUse = network.currentProvider();
    QList<Row> rows;
    for (const DNSProvider &provider : NetworkTools::providers()) {
        std::optional<DNSResult> result;
        // During a test the results arrive one by one, so a provider may have none yet; its row
        // then has an empty time.
        for (const DNSResult &r : network.results())
            if (r.provider.id == provider.id) {
                result = r;
                break;
            }
        const bool current = inUse && inUse->id == provider.id;
        // Exact comparison works because fastest is a copy of one of these times. Providers that
        // tie are all marked: with 12, 12 and 15 the first two are.
        const bool isBest = result && result->ms && fastest && *result->ms == *fastest;
        // Not tested yet is "text", tested without an answer is "high", the fastest is "accent",
        // and other times are "text".
        const QString tint = !result ? QStringLiteral("text") : !result->ms ? QStringLiteral("high")
                                                 : isBest      ? QStringLiteral("accent")
                                                               : QStringLiteral("text");
        // These keys must match the names in derivedRoles(), or the role reads as an invalid
        // value.
        const QVariantMap row{
            {QStringLiteral("name"), provider.name},
            {QStringLiteral("description"), description(provider)},
            {QStringLiteral("current"), current},
            {QStringLiteral("fastest"), isBest},
            {QStringLiteral("hasResult"), result.has_value()},
            {QStringLiteral("timeText"), result ? timeText(result->ms) : QString()},
            {QStringLiteral("timeTint"), tint},
            {QStringLiteral("buttonText"), current ? QStringLiteral("In use") : QStringLiteral("Use")},
            {QStringLiteral("buttonEnabled"), !current && !network.busy()},
        };
        rows.append({provider.id, row});
    }
    return rows;
}

QHash<int, QByteArray> DNSRowModel::derivedRoles() const
{
    return {{NameRole, "name"},
            {DescriptionRole, "description"},
            {CurrentRole, "current"},
            {FastestRole, "fastest"},
            {HasResultRole, "hasResult"},
            {TimeTextRole, "timeText"},
            {TimeTintRole, "timeTint"},
            {ButtonTextRole, "buttonText"},
            {ButtonEnabledRole, "buttonEnabled"}};
}

QVariant DNSRowModel::derivedData(const QVariant &value, int role) const
{
    // An unknown role has an empty name, which is no key of the row, so the result is an invalid
    // QVariant.
    return value.toMap().value(QString::fromLatin1(derivedRoles().value(role)));
}
