// What the library page and the scene memory page share: the library kind and memory interface, the
// opened file side, the list the operation buttons act on, the evaluation of its selection, and the
// store, recall, clear, protect, undo and file operations over the selected entries. Each page keeps
// its form and lists and says, as data and a few overrides, where it differs.
#pragma once

#include "CLibTemplateFile.h"
#include "LibraryListViewContent.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class COnOffButton;
class IMemAPI;
class ListView;
class QProgressDialog;
class QScrollBar;

class CLibPageBase : public QWidget {
    Q_OBJECT
public:
    // How a page tells a failed store or recall, and what it recalls.
    struct Style {
        QMessageBox::Icon failureIcon;
        // Translated when translateTitle is set, else shown as it stands.
        const char* failureTitle;
        bool translateTitle;
        // A failed recall names the entry before the memory's reason.
        bool namesFailedRecall;
        // An entry without data recalls nothing, silently; otherwise the memory is asked and
        // its refusal said.
        bool recallNeedsData;
    };

    // What the selection of the active list holds.
    struct Selection {
        std::vector<QObject*> entries; // the entry objects, ascending
        int first = -1;                // the first selected entry number
        bool fileSide = false;
        int selected = 0;
        int valid = 0;
        int protectedCount = 0;
        int readOnly = 0;
    };

    CLibPageBase(QWidget* parent, const Style& style);
    ~CLibPageBase() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void store(int target);
    virtual bool recall(int target);
    virtual void clear();
    virtual void undo();

    int libKind() const { return mKind; }
    CLibTemplateFile& fileSide() { return mFile; }
    LibraryListViewContent* activeContent() const { return mActive.data(); }
    bool isUndoAvailable() const;
    // Repaints the console side's list or lists.
    virtual void repaintConsoleSide() = 0;

public slots:
    virtual void slotSelectionChanged() = 0;
    virtual void repaintLists() = 0;
    virtual void MainStoreEvent();
    virtual void MainRecallEvent();
    virtual void MainClearEvent();
    virtual void MainUndoEvent();

signals:
    // Each step of a progress dialog, with its entry (for views that follow it).
    void progressStep(QProgressDialog* dialog, int entry);

protected:
    enum class FileAction { Open, Close, Save, SaveAs };

    IMemAPI* api() const;
    // The target number a store or recall from the buttons acts on.
    virtual int operationTarget() const { return 0; }
    // Repaints the list or lists of the active side, or of the file side.
    virtual void repaintActiveSide() = 0;
    virtual void repaintFileSide() = 0;
    // Around a file operation (a page may keep more than one file object in step).
    virtual void fileOperationStarts() {}
    virtual void fileOperationEnded() {}

    void selectedEntries(std::set<int>& numbers, bool& fileSide) const;
    Selection evaluateSelection() const;
    // Sets the four operation buttons from the selection; the page's own conditions narrow store
    // and recall.
    void applyButtonStates(const Selection& s, bool storeFits, bool recallFits, COnOffButton* storeButton,
                           COnOffButton* recallButton, COnOffButton* clearButton, COnOffButton* undoButton);
    // Sets the protect switch of every selected entry with data.
    void protectSelection(bool on);
    // Runs a file button's operation on the file side and sets the button back.
    void fileOperation(COnOffButton* button, FileAction action);
    // Keeps the row under a dragged entry in view, scrolling before it reaches the edge.
    static void scrollWhileDragging(LibraryListViewContent* content, ListView* view, int row);
    // Gives an outer scroll bar the range and steps of the list's own.
    static void mirrorScrollBar(QScrollBar* outer, const QScrollBar* inner);
    void afterOperation();

    IMemAPI* mMemAPI = nullptr;
    int mKind = 0;
    CLibTemplateFile mFile;
    QPointer<LibraryListViewContent> mActive;

private:
    std::unique_ptr<QProgressDialog> makeProgress(int count, bool show) const;
    // Steps the dialog before an entry; false when Stop was pressed.
    bool stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done);
    // Sets a property on every selected entry with data (that the skip test passes over),
    // with a progress when there are several; false when the page went away.
    bool forEachEntryWithData(const std::set<int>& numbers, bool fileSide, const char* label,
                              const std::function<bool(QObject*)>& skip,
                              const std::function<void(QObject*)>& act);
    void showFailure(const QString& text);
    QString question(const char* verb, int number) const;
    // What a failed recall of the entry says.
    QString recallFailureText(int number, const QString& error) const;

    Style mStyle;
};
