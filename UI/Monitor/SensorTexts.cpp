#include "SensorTexts.h"

#include "Theme.h"

#include <cmath>

QColor SensorTexts::tempColor(std::optional<double> celsius)
{
    if (!celsius || std::isnan(*celsius))
        return Theme::role(Palette::textMuted);
    if (*celsius >= 95)
        return Theme::high();
    if (*celsius >= 85)
        return Theme::medium();
    return Theme::role(Palette::accent);
}

QColor SensorTexts::tempColor(const QVariant &celsius) const
{
    bool ok = false;
    const double value = celsius.toDouble(&ok);
    const bool number = ok && celsius.isValid() && !celsius.isNull() && celsius.typeId() != QMetaType::QString;
    return tempColor(number ? std::optional<double>(value) : std::nullopt);
}
