/*
 * Copies the built-in account key text into a byte array.
 */
#include "Updates/AccountKey.h"

QByteArray AccountKey::base64()
{
    return QByteArray(AccountKey::kMaker);
}
