// The Library window: one tab per library the user edits, each holding the library page of its
// kind, made the first time its tab is shown (DYNAMICS at once). It keeps its tab in the saved
// window state and warns on closing while a library console file has unsaved changes.
#pragma once

#include "CTabDialog.h"
#include "IEditorExtensions.h"

class IClientServices;
class IGenericEditorPluginInterface;
class IMemAPI;

constexpr int kLibraryWindowWidth = 900;
constexpr int kLibraryWindowHeight = 648;
constexpr int kLibraryTabs = 7;

class CLibraryIEditorExtensions : public NSTabCommon::CTabDialog, public IEditorExtensions {
    Q_OBJECT
public:
    // The library kind of each tab, in tab order.
    static const int kTabKinds[kLibraryTabs];

    CLibraryIEditorExtensions(IGenericEditorPluginInterface* addOn, IClientServices* services,
                              QWidget* parent, const char* name, int startPage);
    ~CLibraryIEditorExtensions() override;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;
    virtual IMemAPI* memapi() const { return mMemAPI; }
    virtual int getStartPage() const { return mStartPage; }
    // Warns when library console files have unsaved changes; the window closes all the same.
    virtual bool checkForClose(bool);
    // The names of the libraries whose console files have unsaved changes, in warning order.
    QStringList dirtyLibraries() const;
    // The library page of a tab, once made.
    QWidget* page(int tab) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    IMemAPI* mMemAPI = nullptr;
    IGenericEditorPluginInterface* mAddOn;
    int mStartPage;
};
