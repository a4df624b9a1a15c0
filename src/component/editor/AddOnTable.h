// The table of the internal add-ons, generated from data/addons.txt, in creation order.
#pragma once

enum class AddOnRole {
    kEditor,  // opens editor windows
    kCommand, // its editors perform a command; reached only through its menu entries
    kService, // no editors; offers services through GP_queryInterface
};

struct AddOnTableRow {
    const char* name;
    const char* clsid; // text form with braces
    int editorCount;
    AddOnRole role;
};

const AddOnTableRow* addOnTable();
int addOnTableSize();
