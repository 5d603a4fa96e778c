#include "SymbolNames.h"

#include "SymbolTable.h"

QStringList SymbolNames::all() const
{
    return SymbolTable::symbols();
}

bool SymbolNames::mapped(const QString &symbol) const
{
    return !SymbolTable::file(symbol).isEmpty();
}
