/*
 * Builds the tabbed window, connects it to the memory interface and handles its closing. The
 * constructor declares the pages and their look; EX_postInitialize then stores the interface,
 * assigns the window as a server and opens the start tab. The stored interface also serves the
 * closing path, where closeEvent asks checkForClose, which takes the names to show from
 * dirtyLibraries. The tables of kinds and names are indexed by tab number, so they have to stay in
 * step.
 */
#include "CLibraryIEditorExtensions.h"

#include "CDWTabWidget.h"
#include "ComTypes.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "LibTemplateAddOn.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "PlatformUi.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QStackedWidget>

using namespace NSLibrary;

// Entry n belongs to the same tab as entry n of kTabs; moving a tab means moving both, and the
// add-on's menu names follow this order as well.
const int CLibraryIEditorExtensions::kTabKinds[kLibraryTabs] = {
    kLibDynamics, kLibInputEQ, kLibOutputEQ, kLibEffect, kLibGEQ, kLibInputChannel, kLibOutputChannel};

namespace {

const QColor kLibraryWindowColour(102, 102, 102);
const QColor kLibraryTabsColour(51, 51, 51);
const QColor kDisabledTabText(102, 102, 102);
constexpr int kTabWidth = 76;
constexpr int kStackX = 26;
constexpr int kStackY = 27;
constexpr int kStackBottom = 10;

// The tab's visible title, the object name given to its page holder, and the name used in the
// closing warning.
struct TabInfo {
    const char* title;
    const char* holder;
    const char* warnName;
};
const TabInfo kTabs[kLibraryTabs] = {{"DYNAMICS", "page_Dynamics", "Dynamics"},
                                     {"INPUT EQ", "page_InputEq", "Input EQ"},
                                     {"OUTPUT EQ", "page_OutputEq", "Output EQ"},
                                     {"EFFECT", "page_Effect", "Effect"},
                                     {"GEQ", "page_Geq", "GEQ"},
                                     {"INPUT CH", "page_InputChan", "Input CH"},
                                     {"OUTPUT CH", "page_OutputChan", "Output CH"}};

// The warning names the libraries in this order of kinds.
const int kWarnOrder[kLibraryTabs] = {kLibDynamics, kLibInputEQ,      kLibOutputEQ,     kLibEffect,
                                      kLibGEQ,      kLibInputChannel, kLibOutputChannel};

} // namespace

CLibraryIEditorExtensions::CLibraryIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                     IClientServices* services, QWidget* parent,
                                                     const char* name, int startPage)
    : CTabDialog(0, services, parent, name), mAddOn(addOn), mStartPage(startPage) {
    // EX_module hands this pointer out for as long as the window lives, so the window holds its
    // own reference and the destructor releases it.
    if (mAddOn)
        mAddOn->AddRef();
    setWindowTitle(QStringLiteral("Library"));
    // Its file sides belong to the session it was built in (a session opened shows NO FILE there),
    // and its pages do not follow a session loaded under them.
    setProperty(kEditorBuiltAnewOnOpen, true);
    const K_GUID page = toKGuid(LibTemplateAddOn::classId());
    // Every tab uses the same page class id; the library kind plus one is the sub-id that tells
    // the pages apart.
    for (int tab = 0; tab < kLibraryTabs; ++tab)
        AddPage(page, QCoreApplication::translate("CLibrary", kTabs[tab].title), kTabKinds[tab] + 1,
                QString::fromLatin1(kTabs[tab].holder));
    tabWidget()->setTabWidth(kTabWidth);
    tabWidget()->setEnblFontColor(Qt::white);
    setDisablFontColor(kDisabledTabText);
    setDisablTabColor(Qt::black);
    pageStack()->move(kStackX, kStackY);
    tabWidget()->setWidgetStackMarginBottom(kStackBottom);
    setPageColor(kLibraryTabsColour, false);
    setPaletteBackgroundColor(kLibraryWindowColour);
    tabWidget()->setTabBGColour(kLibraryWindowColour);
    setMinimumSize(kLibraryWindowWidth, kLibraryWindowHeight);
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    resize(kLibraryWindowWidth, kLibraryWindowHeight);
}

CLibraryIEditorExtensions::~CLibraryIEditorExtensions() {
    if (mAddOn)
        mAddOn->Release();
}

// Searches the tab's holder by object name, so this text must match the name the library page
// carries. The result is null while the holder or the page does not exist.
QWidget* CLibraryIEditorExtensions::page(int tab) const {
    QWidget* holder = pageContainer(tab);
    return holder ? holder->findChild<QWidget*>(QStringLiteral("Library list window")) : nullptr;
}

HRESULT CLibraryIEditorExtensions::ppd_save(QVariant* state) {
    return saveTab(state);
}

HRESULT CLibraryIEditorExtensions::ppd_load(const QVariant* state) {
    return loadTab(state);
}

// A repeated call with the same interface does nothing, so the start tab is not forced to the
// front again. As the member starts out null, a first call with null also ends here, before a page
// is opened.
HRESULT CLibraryIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (memAPI == mMemAPI)
        return 0;
    mMemAPI = memAPI;
    if (memAPI)
        memAPI->MAPI_assignServer(this, 0);
    // A start page outside 0 to 6 falls back to the first tab; 7, for example, becomes 0.
    const int start = mStartPage >= 0 && mStartPage < kLibraryTabs ? mStartPage : 0;
    openPage(start);
    // The tab goes in as a negative number, one below its negated index: tab 0 becomes -1 and tab
    // 3 becomes -4. The add-on passes plain indexes to the same method.
    showPage(-start - 1);
    return 0;
}

HRESULT CLibraryIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

// No reference is added for the caller, so the pointer is good only while this window or someone
// else holds the add-on.
HRESULT CLibraryIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !mAddOn)
        return kE_FAIL;
    *module = mAddOn;
    return 0;
}

// The outer loop fixes the order of the names and the inner one finds the tab whose kind matches.
// Without a memory interface or its extension the list is empty, which the caller reads as nothing
// to warn about.
QStringList CLibraryIEditorExtensions::dirtyLibraries() const {
    QStringList names;
    if (!mMemAPI || !mMemAPI->MAPI_xtndInterface(nullptr))
        return names;
    for (int kind : kWarnOrder)
        if (mMemAPI->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(kind, nullptr))
            for (int tab = 0; tab < kLibraryTabs; ++tab)
                if (kTabKinds[tab] == kind)
                    names << QString::fromLatin1(kTabs[tab].warnName);
    return names;
}

// Each path returns true, so the warning informs but does not hold the window open. It is skipped
// when MAPI_ignoreIntermediateChanges gives 0. With unsaved Input EQ and GEQ files the bracketed
// part reads "Input EQ/GEQ".
bool CLibraryIEditorExtensions::checkForClose(bool) {
    if (!mMemAPI || !mMemAPI->MAPI_xtndInterface(nullptr) || mMemAPI->MAPI_ignoreIntermediateChanges() == 0)
        return true;
    const QStringList names = dirtyLibraries();
    if (!names.isEmpty())
        PlatformUi::current().messageBox(
            QMessageBox::Warning, this, QString::fromLatin1(NSLibrary::kOperationTitle),
            QCoreApplication::translate("CLibrary", "Library is not saved yet !\n\n(%1)")
                .arg(names.join(QLatin1Char('/'))),
            QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    return true;
}

// The ignore branch is there for a subclass whose checkForClose returns false; the one in this
// class never does.
void CLibraryIEditorExtensions::closeEvent(QCloseEvent* event) {
    if (checkForClose(false))
        event->accept();
    else
        event->ignore();
}
