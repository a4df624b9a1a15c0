// The library page: one library kind shown twice, as the console holds it (INTERNAL DATA) and as
// an opened console file holds it (FILE), with the target buttons, the evaluation of the
// selection into the states of Store, Recall, Clear and Undo, and the operations behind them.
#pragma once

#include "CLibPageBase.h"
#include "CLibTemplateForm.h"
#include "CValueRangeProxy.h"

#include <memory>
#include <vector>

class COnOffButton;
class IMemAPI;

class CLibTemplate : public CLibPageBase, public Ui::CLibTemplate {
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
    virtual bool isSelectedStoreRecallTargetNo() const;
    virtual int storeRecallTargetNo() const;
    virtual void postInitialize();

    virtual COnOffButton* rackNoButton(int index) const;
    virtual int dynamicsId() const;
    virtual void setDynamicsId(int id);

    LibraryListViewContent* fileContent() const { return mFileContent.data(); }
    LibraryListViewContent* internalContent() const { return mInternalContent.data(); }
    CValueRangeProxy* targetSelector() const { return mTarget.data(); }
    // The console's selected channel.
    int selectedChannel() const;
    // The mount type of rack index 0 to 7.
    int rackMountType(int index) const;
    void repaintConsoleSide() override;

public slots:
    virtual void updateWidgets();
    virtual void rackNoChanged(int index);
    virtual void effectChanged(int unit);
    virtual void geqChanged(int geq);
    virtual void FileOpenEvent();
    virtual void FileCloseEvent();
    virtual void FileSaveEvent();
    virtual void FileSaveAsEvent();
    void MainRecallEvent() override;
    virtual void libAttrChanged(int libKind, int libIndex, int ch);
    void slotSelectionChanged() override;
    void fileSideListViewClicked();
    void internalSideListViewClicked();
    void disableAllButtons();
    void fileSideListViewDragging(int row);
    void internalSideListViewDragging(int row);
    void repaintLists() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void setPredicates(ButtonEnablePred* recall, ButtonEnablePred* store, ButtonEnablePred* conflict);
    int operationTarget() const override;
    void repaintActiveSide() override;
    void repaintFileSide() override;

private:
    void setupList(ListView* list, ListViewHeader* header,
                   const std::vector<std::pair<QString, int>>& columns, int rows,
                   const ListView::ICellFactory& factory);
    void makeActive(LibraryListViewContent* active, LibraryListViewContent* other);
    void syncScrollBars();
    void writeKeySelect(int param, int value);

    QPointer<CValueRangeProxy> mTarget;
    std::unique_ptr<ButtonEnablePred> mRecallPred;
    std::unique_ptr<ButtonEnablePred> mStorePred;
    std::unique_ptr<ButtonEnablePred> mConflictPred;
    QPointer<LibraryListViewContent> mFileContent;
    QPointer<LibraryListViewContent> mInternalContent;
    bool mSetUp = false;
    bool mPostInitialized = false;
};
