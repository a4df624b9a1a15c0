/*
 * Keeps one map per console model, filled from the generated rows at construction, so a lookup
 * needs only the model's own map.
 */
#include "BookmarkNameTable.h"

#include "BookmarkNameRows.h"

BookmarkNameTable::BookmarkNameTable() {
    const BookmarkNameRow* rows = bookmarkNameRows();
    for (int i = 0; i < bookmarkNameRowCount(); ++i)
        registerName(rows[i].code, QString::fromLatin1(rows[i].name), rows[i].models);
}

QString BookmarkNameTable::name(long code, int modelType) const {
    if (modelType < 0 || modelType >= kModelCount)
        return QString();
    return m_names[modelType].value(code);
}

void BookmarkNameTable::registerName(long code, const QString& name, int models) {
    for (int model = 0; model < kModelCount; ++model) {
        // The first name registered for a code stays. A mask of 5 reaches models 0 and 2.
        if ((models & (1 << model)) && !m_names[model].contains(code))
            m_names[model].insert(code, name);
    }
}

BookmarkNameTable* bookmarkNameTable() {
    static BookmarkNameTable table;
    return &table;
}
