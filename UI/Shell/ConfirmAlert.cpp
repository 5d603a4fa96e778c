#include "ConfirmAlert.h"

namespace ConfirmAlert {

QString message(const TweakDefinition &def)
{
    if (def.confirm)
        return *def.confirm;
    if (def.caution)
        return *def.caution;
    return QStringLiteral("This is a high-risk tweak.");
}

} // namespace ConfirmAlert
