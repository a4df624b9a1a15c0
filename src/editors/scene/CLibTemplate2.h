// The scene memory page: the console's scenes beside those of an opened console file, each side
// in two lists (number and title; the other properties, scrolling sideways) that share their
// selection and vertical scrolling, with Store, Recall, Clear, Undo and Protect.
#pragma once

#include "CLibPageBase.h"
#include "CLibTemplate2Form.h"

class IMemAPI;

class CLibTemplate2 : public CLibPageBase, public Ui::CLibTemplate2 {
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
    virtual void protect();

    CLibTemplateFile& fileSideMirror() { return mFile2; }
    // File left, file right, console left, console right.
    LibraryListViewContent* content(int index) const;
    void repaintConsoleSide() override;

public slots:
    virtual void goSetupWindow(IMemAPI* memAPI, int kind);
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    virtual void MainProtectEvent();
    virtual void libAttrChanged(int libKind, int libIndex, int ch);
    virtual void libRecalled(int libKind, int libIndex, int ch);
    void fileSideListViewClicked();
    void internalSideListViewClicked();
    void fileSideListViewDraggingL(int row);
    void fileSideListViewDraggingR(int row);
    void internalSideListViewDraggingL(int row);
    void internalSideListViewDraggingR(int row);
    void slotSelectionChanged() override;
    void repaintLists() override;
    void disableAllButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void repaintActiveSide() override;
    void repaintFileSide() override;
    // The second file object follows the first's dirty flag.
    void fileOperationStarts() override;
    void fileOperationEnded() override;

private:
    enum ContentIndex { kFileLeft = 0, kFileRight = 1, kConsoleLeft = 2, kConsoleRight = 3, kContents = 4 };

    void setupSide(ListView* left, ListView* right, ListViewHeader* leftHeader, ListViewHeader* rightHeader,
                   bool fileSide, int rows);
    void makeActive(bool fileSide);
    void syncScrollBars(bool showing);
    void repaintSide(bool fileSide);

    CLibTemplateFile mFile2;
    QPointer<LibraryListViewContent> mContents[kContents];
    bool mPostInitialized = false;
};
