/*
 * Formats the sampler's latest snapshot as the label's text and the panel's gauges. Nothing is
 * cached: each read takes the current snapshot, and the sampler's signal is forwarded as `changed`
 * so that bindings read again. Without a sampler a default snapshot is formatted instead.
 */
#include "MenuBarReadout.h"

#include "ReadingTexts.h"
#include "Theme.h"

#include "Monitor/SystemSampler.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kDash = QStringLiteral("\u2014");

QString whole(double v)
{
    // Cuts toward zero: 99.9 reads 99.
    return QString::number(qint64(std::trunc(v)));
}

QVariantMap gauge(const QString &title, double fill, const QString &value, const QColor &color)
{
    // Clamping would let a NaN through, so a fill that isn't finite becomes an empty bar, infinity
    // included.
    return {{QStringLiteral("title"), title},
            {QStringLiteral("fill"), std::isfinite(fill) ? std::clamp(fill, 0.0, 1.0) : 0.0},
            {QStringLiteral("value"), value},
            {QStringLiteral("color"), color}};
}

} // namespace

SystemSampler *MenuBarReadout::sampler() const
{
    return m_sampler;
}

void MenuBarReadout::setSampler(SystemSampler *sampler)
{
    if (sampler == m_sampler)
        return;
    // Without this the previous sampler would go on triggering `changed` after being replaced.
    if (m_sampler)
        disconnect(m_sampler, nullptr, this, nullptr);
    m_sampler = sampler;
    if (m_sampler)
        connect(m_sampler, &SystemSampler::changed, this, &MenuBarReadout::changed);
    emit samplerChanged();
    // The label and gauges already read from the new sampler, so they are announced now and not at
    // its next sample.
    emit changed();
}

SystemSnapshot MenuBarReadout::snapshot() const
{
    return m_sampler ? m_sampler->snapshot() : SystemSnapshot();
}

QString MenuBarReadout::labelText(const SystemSnapshot &snapshot)
{
    QString text = whole(snapshot.cpuPercent) + QLatin1Char('%');
    if (const auto hottest = snapshot.sensors.hottest())
        text += QLatin1Char(' ') + whole(*hottest) + QStringLiteral("°");
    return text;
}

QVariantList MenuBarReadout::gaugesOf(const SystemSnapshot &s)
{
    const QColor accent = Theme::role(Palette::accent);
    const auto gpu = s.gpuPercent;
    const auto hottest = s.sensors.hottest();
    const auto ping = s.pingMs;
    // Fills are shares of a full scale: 84 °C gives 84 / 105 = 0.8, and a ping of 300 ms fills the
    // bar while its text still reads 300 ms. A memory total of zero gives an empty bar and avoids
    // the division. Memory is rounded to one decimal, whereas the other values are cut to whole
    // numbers.
    return {
        gauge(QStringLiteral("CPU"), s.cpuPercent / 100, whole(s.cpuPercent) + QLatin1Char('%'), accent),
        gauge(QStringLiteral("GPU"), gpu ? *gpu / 100 : 0, gpu ? whole(*gpu) + QLatin1Char('%') : kDash, accent),
        gauge(QStringLiteral("Memory"), s.memoryTotalGB > 0 ? s.memoryUsedGB / s.memoryTotalGB : 0,
              QString::asprintf("%.1f GB", s.memoryUsedGB), accent),
        gauge(QStringLiteral("Temp"), hottest ? *hottest / 105 : 0,
              hottest ? whole(*hottest) + QStringLiteral(" °C") : kDash, ReadingTexts::tempColor(hottest)),
        gauge(QStringLiteral("Ping"), ping ? std::min(*ping / 150, 1.0) : 0,
              ping ? whole(*ping) + QStringLiteral(" ms") : kDash, accent),
    };
}
