// The library page: one library kind shown twice, as the console holds it (INTERNAL DATA) and as
// an opened console file holds it (FILE), with the target buttons, the evaluation of the
// selection into the states of Store, Recall, Clear and Undo, and the operations behind them.
#pragma once

#include "CLibTemplateFile.h"
#include "CLibTemplateForm.h"
#include "CValueRangeProxy.h"
#include "LibraryListViewContent.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class COnOffButton;
class IMemAPI;
class QProgressDialog;

class CLibTemplate : public QWidget, public Ui::CLibTemplate {
    Q_OBJECT
public:
    // Answers whether a button may be enabled, from the selected entry objects (ascending) and
    // the first selected entry number.
    class ButtonEnablePred {
    public:
        explicit ButtonEnablePred(CLibTemplate* page) : mPage(page) {}
        virtual ~ButtonEnablePred() = default;
        virtual bool operator()(const std::vector<QObject*>& entries, int firstEntry) const = 0;

    protected:
        CLibTemplate* page() const { return mPage; }

    private:
        CLibTemplate* mPage;
    };
    class RecallButtonEnablePred_DynamicsLibrary;
    class RecallButtonEnablePred_GEQLibrary;
    class StoreButtonEnablePred_GEQEffectLibrary;
    class RecallButtonEnablePred_EffectLibrary;
    class ConflictIndicatorVisibilityPred;

    CLibTemplate(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~CLibTemplate() override;

    virtual void init();
    virtual void goSetupWindow(IMemAPI* memAPI, int kind, bool fixedWidth);
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isSelectedStoreRecallTargetNo() const;
    virtual int storeRecallTargetNo() const;
    virtual void postInitialize();

    virtual COnOffButton* rackNoButton(int index) const;
    virtual int dynamicsId() const;
    virtual void setDynamicsId(int id);
    virtual void store(int target);
    virtual bool recall(int target);
    virtual void clear();
    virtual void undo();

    int libKind() const { return mKind; }
    CLibTemplateFile& fileSide() { return mFile; }
    LibraryListViewContent* fileContent() const { return mFileContent.data(); }
    LibraryListViewContent* internalContent() const { return mInternalContent.data(); }
    LibraryListViewContent* activeContent() const { return mActive.data(); }
    CValueRangeProxy* targetSelector() const { return mTarget.data(); }
    // The console's selected channel.
    int selectedChannel() const;
    // The mount type of rack index 0 to 7.
    int rackMountType(int index) const;

public slots:
    virtual void updateWidgets();
    virtual void rackNoChanged(int index);
    virtual void effectChanged(int unit);
    virtual void geqChanged(int geq);
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    virtual void MainStoreEvent();
    virtual void MainRecallEvent();
    virtual void MainClearEvent();
    virtual void MainUndoEvent();
    virtual void libAttrChanged(int libKind, int libIndex, int ch);
    void slotSelectionChanged();
    void fileSideListViewClicked();
    void internalSideListViewClicked();
    void disableAllButtons();
    bool isUndoAvailable() const;
    void fileSideListViewDragging(int row);
    void internalSideListViewDragging(int row);
    void repaintLists();

signals:
    // Each step of a store or clear progress, with its dialog (for views that follow it).
    void progressStep(QProgressDialog* dialog, int entry);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void setPredicates(ButtonEnablePred* recall, ButtonEnablePred* store, ButtonEnablePred* conflict);
    void listViewDragging(LibraryListViewContent* content, ListView* view, int row);

private:
    void setupList(ListView* list, ListViewHeader* header,
                   const std::vector<std::pair<QString, int>>& columns, int rows,
                   const ListView::ICellFactory& factory);
    void makeActive(LibraryListViewContent* active, LibraryListViewContent* other);
    void syncScrollBars();
    void writeKeySelect(int param, int value);
    IMemAPI* api() const;
    // The target number a store or recall acts on.
    int operationTarget() const;
    std::unique_ptr<QProgressDialog> makeProgress(int count, bool show) const;
    // Steps the dialog before an entry; false when Stop was pressed.
    bool stepProgress(QProgressDialog& dialog, const QString& label, int entry, int done);
    void showRefusal(const QString& text);
    void afterOperation();

    IMemAPI* mMemAPI = nullptr;
    int mKind = 0;
    CLibTemplateFile mFile;
    QPointer<CValueRangeProxy> mTarget;
    std::unique_ptr<ButtonEnablePred> mRecallPred;
    std::unique_ptr<ButtonEnablePred> mStorePred;
    std::unique_ptr<ButtonEnablePred> mConflictPred;
    QPointer<LibraryListViewContent> mFileContent;
    QPointer<LibraryListViewContent> mInternalContent;
    QPointer<LibraryListViewContent> mActive;
    bool mSetUp = false;
    bool mPostInitialized = false;
};
