#include "PingReadout.h"

#include "Monitor/SystemSampler.h"

#include <algorithm>
#include <cmath>

QString PingReadout::valueText(const std::optional<double> &pingMs)
{
    if (!pingMs)
        return QStringLiteral("—");
    return QString::number(std::llround(*pingMs));
}

QString PingReadout::jitterText(const std::optional<double> &jitterMs)
{
    return jitterMs ? QString::asprintf("%.0f ms jitter", *jitterMs) : QString();
}

QString PingReadout::lossText(double lossPercent)
{
    return QString::asprintf("%.0f%% loss", lossPercent);
}

double PingReadout::scaleFor(const QList<double> &pings)
{
    if (pings.isEmpty())
        return 40;
    return std::max(40.0, *std::max_element(pings.begin(), pings.end()) * 1.25);
}

void PingReadout::watch(AppModel *model)
{
    disconnect(m_sampler);
    m_sampler = connect(model->sampler(), &SystemSampler::changed, this, &PingReadout::changed);
    emit changed();
}

QString PingReadout::value() const
{
    return model() ? valueText(model()->sampler()->snapshot().pingMs) : valueText(std::nullopt);
}

QString PingReadout::secondary() const
{
    return model() ? jitterText(model()->sampler()->snapshot().jitterMs) : QString();
}

QString PingReadout::accent() const
{
    return lossText(model() ? model()->sampler()->snapshot().lossPercent : 0);
}

QList<double> PingReadout::samples() const
{
    return model() ? model()->sampler()->pingHistory() : QList<double>();
}

double PingReadout::scale() const
{
    return scaleFor(samples());
}
