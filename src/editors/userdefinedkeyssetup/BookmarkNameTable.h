// The names of the console's page bookmarks per console model: a key set to PAGE BOOKMARK holds a
// page code in its parameter 2, and these names show it.
#pragma once

#include <QMap>
#include <QString>

class BookmarkNameTable {
public:
    static constexpr int kModelCount = 3;

    BookmarkNameTable();

    // The model type's name for the code; empty for an unknown code or a model outside 0 to 2.
    QString name(long code, int modelType) const;
    // Enters the name under the code for every model of the mask that does not hold the code yet.
    void registerName(long code, const QString& name, int models);

private:
    QMap<long, QString> m_names[kModelCount];
};

// The one table, built on the first call.
BookmarkNameTable* bookmarkNameTable();
