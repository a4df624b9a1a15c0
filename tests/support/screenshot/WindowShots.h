// Shots of editor windows: the component is built with the program's add-ons over the real memory
// interface, offline; each listed editor is opened through the window server and its window written
// as <name>.png to the screenshot folder. Every editor subsystem adds its windows to the list in
// WindowShots.cpp (kListedEditors in listedEditors()).
#pragma once

#include <QSize>
#include <QString>
#include <QVector>

#include <cstdint>

#include <vector>

class IMemAPI;
class QWidget;

namespace componenttest {
class TestAddOn;
}

namespace K9WindowShots {

// One parameter written through the memory interface before the window opens.
struct Write {
    short element;
    short param;
    short channel;
    int value;
};

// A window to picture. Fields after subId are optional, in this order:
//     {"master_model2", "MasterAddOn", 1, 2, {{elem::kBackupLibrary, 0, 0, 12}}},
//     {"eq_page", "SomeAddOn", 1, -1, {}, "EQ"},
//     {"master_resync_form", "MasterAddOn", 1, -1, {}, nullptr, "resync_btn", online},
struct ListedEditor {
    const char* name;  // the picture's file name, without ".png"
    const char* addOn; // the add-on's class name in the add-on table, or a class identifier "{...}"
    int subId = 1;
    int model = -1;              // the console model (0, 1, 2); -1 keeps the memory interface's own
    std::vector<Write> writes{}; // written in this order before the window opens
    // A tab's caption ('&' ignored) or a stacked page's object name to bring to the front.
    const char* tab = nullptr;
    // The object name of a button to click once the window is up. A modal dialog or pop-up that the
    // click (or the opening itself, for a dialog editor) brings up is pictured instead of the window.
    const char* click = nullptr;
    // State beyond parameters (the online word, preferences), set before the writes.
    void (*prepare)(IMemAPI* memAPI) = nullptr;
    // A strip window's fold mask, set once the window is open; all ones leaves it as it opened.
    std::uint32_t foldMask = 0xFFFFFFFFu;
    // A change made on the open window before it is pictured (a choice that no parameter holds).
    void (*adjust)(QWidget* window) = nullptr;
    // How long the open window may run before its picture, for windows that fill in after
    // coalesced (timed) refreshes; 0 takes it at once.
    int settleMs = 0;
};

struct Shot {
    QString name;
    QString path; // empty when it could not be written
    QSize size;   // the pictured window's size
    QString note; // why nothing was written
};

// Opens one listed editor and writes its picture; test add-ons may stand beside the program's.
Shot take(const ListedEditor& listed, const std::vector<componenttest::TestAddOn*>& testAddOns = {});

// One of count parts of the shots: every count-th shot from the index-th on. The shots run in
// parts so that each part, a process of its own, takes a fraction of the time under load.
struct Part {
    int index = 0;
    int count = 1;
};
// The part that K9RX_SHOT_PART names as "<index>/<count>"; all shots when it is unset or malformed.
Part partFromEnvironment();

// Opens the listed editors and the workspace scenes of the part (all of them by default) and
// writes their pictures. Needs an application object.
QVector<Shot> takeAll(Part part = Part{});

} // namespace K9WindowShots
