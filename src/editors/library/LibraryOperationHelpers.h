// What the operations of the library page and the scene memory page share: the progress dialog of
// an operation over several entries, the yes/no question and the undo of every user entry.
#pragma once

#include <QString>

#include <memory>
#include <set>

class IMemAPI;
class QProgressDialog;
class QWidget;

namespace NSLibrary {

// The title of the pages' progress dialogs and notices.
extern const char kOperationTitle[];
constexpr int kOperationProgressWidth = 400;

// An application-modal progress over count entries (0 to count - 1) with a Stop button, shown at
// once; it neither closes nor resets itself. Null when show is false: no dialog exists then.
std::unique_ptr<QProgressDialog> makeOperationProgress(int count, bool show, const QString& stopText);
// The entries named for a question: the kind's library name and the numbers, runs joined
// ("Dynamics Library #042", "Scene Memory #003-#005, #009").
QString entriesText(int kind, const std::set<int>& numbers);
// The clear question, naming what it clears and the list it is in, by that list's caption.
QString clearQuestion(int kind, const std::set<int>& numbers, bool fileSide);
// The store question for one entry. Into the file's list it names the file, not the library the
// console holds ("Store to #044 of the file SHOW.K9R?").
QString storeQuestion(IMemAPI& memAPI, int kind, int number, bool fileSide);
// A question box with Yes and No, No the default; true for Yes.
bool askYesNo(QWidget* parent, const QString& title, const QString& text);
// Undoes the last change of every user entry of the kind, file side first; false when the memory
// gives no bounds for the kind.
bool undoAllUserEntries(IMemAPI& memAPI, int kind);

} // namespace NSLibrary
