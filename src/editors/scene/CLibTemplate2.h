// The scene memory page: the console's scenes beside those of an opened console file, each side
// in two lists (number and title; the other properties, scrolling sideways) that share their
// selection and vertical scrolling, with Store, Recall, Clear, Undo and Protect.
#pragma once

#include "CLibTemplate2Form.h"
#include "CLibTemplateFile.h"
#include "LibraryListViewContent.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class IMemAPI;
class QProgressDialog;
class QScrollBar;

class CLibTemplate2 : public QWidget, public Ui::CLibTemplate2 {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 19;
    static constexpr int kHeaderHeight = 18;
    // The horizontal range of a right list before its first layout.
    static constexpr int kFallbackHorizontalRange = 621;

    CLibTemplate2(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~CLibTemplate2() override;

    virtual void init();
    virtual void postInitialize();
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void store(int target);
    virtual bool recall(int target);
    virtual void clear();
    virtual void undo();
    virtual void protect();

    int libKind() const { return mKind; }
    CLibTemplateFile& fileSide() { return mFile; }
    CLibTemplateFile& fileSideMirror() { return mFile2; }
    // File left, file right, console left, console right.
    LibraryListViewContent* content(int index) const;
    LibraryListViewContent* activeContent() const { return mActive.data(); }

public slots:
    virtual void goSetupWindow(IMemAPI* memAPI, int kind);
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    virtual void MainStoreEvent();
    virtual void MainRecallEvent();
    virtual void MainClearEvent();
    virtual void MainUndoEvent();
    virtual void MainProtectEvent();
    virtual void libAttrChanged(int libKind, int libIndex, int ch);
    virtual void libRecalled(int libKind, int libIndex, int ch);
    void fileSideListViewClicked();
    void internalSideListViewClicked();
    void fileSideListViewDraggingL(int row);
    void fileSideListViewDraggingR(int row);
    void internalSideListViewDraggingL(int row);
    void internalSideListViewDraggingR(int row);
    void slotSelectionChanged();
    bool isUndoAvailable() const;
    void disableAllButtons();

signals:
    // Each step of a progress dialog, with its entry (for views that follow it).
    void progressStep(QProgressDialog* dialog, int entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum ContentIndex { kFileLeft = 0, kFileRight = 1, kConsoleLeft = 2, kConsoleRight = 3, kContents = 4 };

    IMemAPI* api() const;
    void setupSide(ListView* left, ListView* right, ListViewHeader* leftHeader, ListViewHeader* rightHeader,
                   bool fileSide, int rows);
    void makeActive(bool fileSide);
    void syncScrollBars(bool showing);
    void repaintSide(bool fileSide);
    void repaintAll();
    void afterOperation();
    // A failed operation said in an error box, with the page as parent.
    void showError(const QString& text);
    std::unique_ptr<QProgressDialog> makeProgress(int count, bool show) const;
    bool stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done);
    void listViewDragging(LibraryListViewContent* content, ListView* view, int row);
    void selectedEntries(std::set<int>& numbers, bool& fileSide) const;
    template <class Op> void fileOperation(COnOffButton* button, Op op, bool fileSideRepaint);

    IMemAPI* mMemAPI = nullptr;
    int mKind = 0;
    CLibTemplateFile mFile;
    CLibTemplateFile mFile2;
    QPointer<LibraryListViewContent> mContents[kContents];
    QPointer<LibraryListViewContent> mActive;
    bool mPostInitialized = false;
};
