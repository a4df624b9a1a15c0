/*
 * Answers with the editor count given at construction and reports 0 through the optional result.
 */
#include "TableDrivenAddOn.h"

TableDrivenAddOn::TableDrivenAddOn(const QString& name, const QUuid& clsid, int editorCount)
    : m_name(name), m_clsid(clsid), m_editorCount(editorCount) {}

int TableDrivenAddOn::GP_editorCount(int* result) {
    if (result)
        *result = 0;
    return m_editorCount;
}
