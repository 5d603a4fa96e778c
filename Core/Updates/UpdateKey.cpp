/*
 * Copies the built-in update key text into a byte array.
 */
#include "Updates/UpdateKey.h"

QByteArray UpdateKey::base64()
{
    return QByteArray(kMaker);
}
