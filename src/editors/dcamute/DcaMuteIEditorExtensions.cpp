/*
 * Sets up the Group/Link window as a tab dialog whose pages are named by the class ids of other
 * add-ons. The constructor adds the pages and sets colours and sizes, and EX_postInitialize later
 * stores the memory interface and opens the first page. The tab handling and the saved state are
 * left to the base class. The window holds a reference to its own add-on from construction to
 * destruction.
 */
#include "DcaMuteIEditorExtensions.h"

#include "AddOnClassId.h"
#include "CDWTabWidget.h"
#include "IGenericEditorPluginInterface.h"
#include "KGuidConversion.h"

#include <QCoreApplication>
#include <QStackedWidget>

namespace {

const QColor kGroupLinkWindowColour(102, 102, 102);
const QColor kGroupLinkPageColour(51, 51, 51);
const QColor kGroupLinkDisabledText(102, 102, 102);
const QColor kGroupLinkDisabledTab(0, 0, 0);
constexpr int kGroupLinkTabWidth = 130;
constexpr int kGroupLinkAnchorBottom = 15;
const QRect kGroupLinkStack(10, 30, 738, 538);

// One page: the name its add-on's class id is looked up by, and the untranslated tab title.
struct GroupLinkPage {
    const char* addOn;
    const char* title;
};
// The order here fixes the page indexes: the add-on's sub-id 2 asks for index 1, the mute page.
// Moving a row would make the menu entries and saved indexes lead to another page.
constexpr GroupLinkPage kGroupLinkPages[DcaMuteIEditorExtensions::kPages] = {
    {"DCAAddOn", QT_TRANSLATE_NOOP("DcaMuteIEditorExtensions", "DCA GROUP ASSIGN")},
    {"MuteAddOn", QT_TRANSLATE_NOOP("DcaMuteIEditorExtensions", "MUTE GROUP ASSIGN")},
    {"ChannelLinkAddOn", QT_TRANSLATE_NOOP("DcaMuteIEditorExtensions", "CHANNEL LINK")},
};

} // namespace

DcaMuteIEditorExtensions::DcaMuteIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                   IClientServices* services, QWidget* parent,
                                                   const char* name, Qt::WidgetAttribute attribute)
    : CTabDialog(0, services, parent, name), m_addOn(addOn) {
    // The window names its add-on as its module: the add-on must outlive it.
    if (m_addOn)
        m_addOn->AddRef();
    setAttribute(attribute);
    setWindowTitle(QCoreApplication::translate("DcaMuteIEditorExtensions", "Group/Link"));
    for (const GroupLinkPage& page : kGroupLinkPages)
        AddPage(toKGuid(NS_AddOnClassId::classIdOf(page.addOn)),
                QCoreApplication::translate("DcaMuteIEditorExtensions", page.title));
    CDWTabWidget* tabs = tabWidget();
    tabs->setTabWidth(kGroupLinkTabWidth);
    tabs->setEnblFontColor(Qt::white);
    tabs->setAnchorMarginBottom(kGroupLinkAnchorBottom);
    pageStack()->setGeometry(kGroupLinkStack);
    pageStack()->setLineWidth(1);
    setDisablFontColor(kGroupLinkDisabledText);
    setDisablTabColor(kGroupLinkDisabledTab);
    setPageColor(kGroupLinkPageColour, false);
    setPaletteBackgroundColor(kGroupLinkWindowColour);
    setMinimumSize(780, 600);
    setMaximumSize(1320, 600);
    // Qt keeps the size within the limits set just above, so the window opens 800 by 600.
    setGeometry(0, 0, 800, 530);
}

DcaMuteIEditorExtensions::~DcaMuteIEditorExtensions() {
    // Gives back the reference taken in the constructor, under the same null check.
    if (m_addOn)
        m_addOn->Release();
}

HRESULT DcaMuteIEditorExtensions::ppd_save(QVariant* state) {
    return saveTab(state);
}

HRESULT DcaMuteIEditorExtensions::ppd_load(const QVariant* state) {
    return loadTab(state);
}

HRESULT DcaMuteIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // Stored before the page is opened, so that memapi() already answers with the new interface.
    if (memAPI != m_memAPI)
        m_memAPI = memAPI;
    // The DCA page is always made first, whichever page a deferred switch then brings to the front.
    openPage(0);
    return kS_OK;
}

HRESULT DcaMuteIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT DcaMuteIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // The pointer goes out without a further AddRef. It rests on the window's own reference, so a
    // caller that keeps it longer than the window needs its own.
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}
