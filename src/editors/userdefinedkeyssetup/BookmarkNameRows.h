// The rows of the page bookmark names, generated from data/bookmarks.txt.
#pragma once

struct BookmarkNameRow {
    long code;        // four ASCII characters, the first in the most significant byte
    const char* name; // ASCII
    int models;       // model mask: 1 K9RX-32, 2 K9RX-48, 4 K9RX-48ES
};

const BookmarkNameRow* bookmarkNameRows();
int bookmarkNameRowCount();
