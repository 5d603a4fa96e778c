/*
 * Holds the metric cards as a fixed set of rows and refreshes them in place. A signal from the
 * store or its sampler leads to an update, which builds a complete new set of cards, compares it
 * with the held one role by role and announces the differences. The comparison and the views read
 * a card through the same function, so what is announced matches what is shown. Rows are never
 * inserted or removed after construction.
 */
#include "LiveMetricsModel.h"

#include "AppModel.h"

#include "Monitor/SystemSampler.h"

namespace {

// In the same order as the list built by cardsOf: data() picks the key by row number, so the two
// must change together.
const char *const kKeys[] = {"cpu", "gpu", "memory", "latency"};

} // namespace

// Starts with the cards of no store, so the rows exist at once and the first update has something
// to compare with.
LiveMetricsModel::LiveMetricsModel(QObject *parent)
    : QAbstractListModel(parent)
    , m_cards(cardsOf(nullptr))
{
}

LiveMetricsModel::~LiveMetricsModel() = default;

int LiveMetricsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cards.size());
}

QHash<int, QByteArray> LiveMetricsModel::roleNames() const
{
    return {
        {KeyRole, "key"},         {IconRole, "icon"},     {TitleRole, "title"},
        {BadgeRole, "badge"},     {ValueRole, "value"},   {UnitRole, "unit"},
        {SecondaryRole, "secondary"}, {DetailRole, "detail"}, {AccentRole, "accent"},
        {SamplesRole, "samples"}, {ScaleRole, "scale"},
    };
}

QVariant LiveMetricsModel::field(const MetricTexts::Card &card, int role)
{
    // The key is missing here because it depends on the row, which a card does not know; data()
    // answers it.
    switch (role) {
    case IconRole: return card.icon;
    case TitleRole: return card.title;
    case BadgeRole: return card.badge;
    case ValueRole: return card.value;
    case UnitRole: return card.unit;
    case SecondaryRole: return card.secondary;
    case DetailRole: return card.detail;
    case AccentRole: return card.accent.value_or(QString());
    case SamplesRole: return QVariant::fromValue(card.samples);
    case ScaleRole: return card.scale;
    default: return {};
    }
}

QVariant LiveMetricsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_cards.size())
        return {};
    if (role == KeyRole)
        return QString::fromLatin1(kKeys[index.row()]);
    return field(m_cards[index.row()], role);
}

void LiveMetricsModel::setModel(AppModel *model)
{
    if (model == m_model)
        return;
    // The stored handles cover both the store and its sampler, so neither of the old ones can
    // trigger an update after the switch.
    for (const QMetaObject::Connection &link : std::as_const(m_links))
        disconnect(link);
    m_links.clear();
    m_model = model;
    if (model) {
        m_links << connect(model, &AppModel::hardwareChanged, this, &LiveMetricsModel::update);
        // A store without a sampler is allowed; its hardware signal alone then drives the updates.
        if (SystemSampler *sampler = model->sampler())
            m_links << connect(sampler, &SystemSampler::changed, this, &LiveMetricsModel::update);
    }
    // Runs before the signal, so listeners already find the new store's cards.
    update();
    emit modelChanged();
}

QList<MetricTexts::Card> LiveMetricsModel::cardsOf(const AppModel *model)
{
    const SystemSampler *sampler = model ? model->sampler() : nullptr;
    const SystemSnapshot s = sampler ? sampler->snapshot() : SystemSnapshot();
    const SystemProfile profile = model ? model->profile() : SystemProfile();
    const HardwareDetails hardware = model ? model->hardware() : HardwareDetails();
    // Takes a pointer to one of the sampler's history getters, so the missing sampler is handled
    // once and gives an empty list.
    const auto history = [&](const QList<double> &(SystemSampler::*of)() const) {
        return sampler ? (sampler->*of)() : QList<double>();
    };
    return {
        MetricTexts::cpu(s, history(&SystemSampler::cpuHistory), profile),
        MetricTexts::gpu(s, history(&SystemSampler::gpuHistory), hardware),
        MetricTexts::memory(s, history(&SystemSampler::memoryHistory), profile, hardware),
        MetricTexts::latency(s, history(&SystemSampler::pingHistory)),
    };
}

void LiveMetricsModel::update()
{
    const QList<MetricTexts::Card> cards = cardsOf(m_model);
    for (int row = 0; row < cards.size(); ++row) {
        QList<int> changed;
        // Relies on the roles from IconRole to ScaleRole being consecutive; a role added outside
        // that range would never be announced.
        for (int role = IconRole; role <= ScaleRole; ++role)
            if (field(cards[row], role) != field(m_cards[row], role))
                changed << role;
        // Stored before the signal, because views answer it by calling data().
        m_cards[row] = cards[row];
        if (!changed.isEmpty())
            emit dataChanged(index(row), index(row), changed);
    }
}
