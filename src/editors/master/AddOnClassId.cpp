/*
 * Finds an add-on's identifier by exact, case-sensitive name in the add-on table; a null or
 * unknown name gives a null QUuid.
 */
#include "AddOnClassId.h"

#include "AddOnTable.h"

#include <cstring>

QUuid NS_AddOnClassId::classIdOf(const char* addOnName) {
    const AddOnTableRow* rows = addOnTable();
    for (int i = 0; i < addOnTableSize(); ++i)
        if (addOnName && std::strcmp(rows[i].name, addOnName) == 0)
            return QUuid(QString::fromLatin1(rows[i].clsid));
    return QUuid();
}
