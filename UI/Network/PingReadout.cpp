/*
 * Derives the card's texts, samples and chart scale from the sampler at each read and keeps no
 * copy of them. The getters fetch the model's figures, or substitutes while there is no model, and
 * pass them to the static functions, which leave the wording to the shared reading texts. A change
 * of the sampler is passed on as the one signal that all the properties share.
 */
#include "PingReadout.h"

#include "ReadingTexts.h"

#include "Monitor/SystemSampler.h"

// The same figures as the monitor's latency card.
QString PingReadout::valueText(const std::optional<double> &pingMs)
{
    return pingMs ? ReadingTexts::nearest(*pingMs) : ReadingTexts::dash();
}

QString PingReadout::jitterText(const std::optional<double> &jitterMs)
{
    return ReadingTexts::jitter(jitterMs);
}

QString PingReadout::lossText(double lossPercent)
{
    return ReadingTexts::loss(lossPercent);
}

double PingReadout::scaleFor(const QList<double> &pings)
{
    return ReadingTexts::pingScale(pings);
}

void PingReadout::watch(AppModel *model)
{
    // The old link goes first; otherwise the sampler of an earlier model would keep raising
    // changed here.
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
    // Without a model the loss reads as 0 percent, while the jitter line is empty.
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
