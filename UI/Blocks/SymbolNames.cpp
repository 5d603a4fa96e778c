/*
 * Hands the table's symbol names to QML, in table order.
 */
#include "SymbolNames.h"

#include "SymbolTable.h"

QStringList SymbolNames::all() const
{
    return SymbolTable::symbols();
}
