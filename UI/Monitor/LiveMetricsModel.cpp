/*
 * Serves the cards to a view from a cached list and refreshes that list when the hardware details
 * or the sampler change. Both triggers lead to update(), which builds fresh cards, compares them
 * with the cached ones role by role and then replaces them. The number and order of the rows stay
 * fixed, so no insert or remove signals are needed.
 */
#include "LiveMetricsModel.h"

#include "Monitor/SystemSampler.h"

namespace {

// Looked up by row, so the order has to match the list built in cards().
const char *const kKeys[] = {"cpu", "gpu", "memory", "latency"};

} // namespace

// cards() reads m_host, so the class has to declare m_host before m_cards.
LiveMetricsModel::LiveMetricsModel(std::unique_ptr<PageHost> host, QObject *parent)
    : QAbstractListModel(parent)
    , m_host(std::move(host))
    , m_cards(cards())
{
    m_host->watchHardware(this, [this] { update(); });
    connect(&m_host->sampler(), &SystemSampler::changed, this, &LiveMetricsModel::update);
}

LiveMetricsModel::~LiveMetricsModel() = default;

int LiveMetricsModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is itself a row, and rows of a flat list have no children.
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
    // The key depends on the row alone and not on the card, which is why update() starts comparing
    // at IconRole.
    if (role == KeyRole)
        return QString::fromLatin1(kKeys[index.row()]);
    return field(m_cards[index.row()], role);
}

QList<MetricTexts::Card> LiveMetricsModel::cards() const
{
    const SystemSampler &sampler = m_host->sampler();
    const SystemSnapshot &s = sampler.snapshot();
    const SystemProfile &profile = m_host->profile();
    const HardwareDetails &hardware = m_host->hardware();
    return {
        MetricTexts::cpu(s, sampler.cpuHistory(), profile),
        MetricTexts::gpu(s, sampler.gpuHistory(), hardware),
        MetricTexts::memory(s, sampler.memoryHistory(), profile, hardware),
        MetricTexts::latency(s, sampler.pingHistory()),
    };
}

void LiveMetricsModel::update()
{
    const QList<MetricTexts::Card> cards = this->cards();
    for (int row = 0; row < cards.size(); ++row) {
        QList<int> changed;
        // Relies on the roles being consecutive: one added after ScaleRole would not be compared
        // until this bound moves.
        for (int role = IconRole; role <= ScaleRole; ++role)
            if (field(cards[row], role) != field(m_cards[row], role))
                changed << role;
        // Stored before the signal, because views call data() while handling dataChanged.
        m_cards[row] = cards[row];
        if (!changed.isEmpty())
            emit dataChanged(index(row), index(row), changed);
    }
}
