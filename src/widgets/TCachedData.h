// A widget's private image record that widgets of one strip window can share.
#pragma once

#include <QString>

class TCachedData {
public:
    TCachedData() = default;
    virtual ~TCachedData() = default;
    TCachedData(const TCachedData&) = delete;
    TCachedData& operator=(const TCachedData&) = delete;

    // Widgets that took the record from a cache server; 0 while it is a widget's own.
    int useCount = 0;
    // The name it is shared under; emptied once a cache server holds it.
    QString key;
    // Set when the cache server that held the record is gone: the last widget using it frees it.
    bool orphaned = false;
};
