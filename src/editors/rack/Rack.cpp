/*
 * Builds the tabbed Rack window and fills its pages on demand. The tab strip drives both the page
 * stack and slotTabChanged, which picks the sub-id and container for the tab and hands them to
 * goSetupPage. That one opens the editor through startWidget, moves it into the container and
 * files it in m_pages under m_currentTab, so a tab already filled is not built again. The
 * constructor leaves the pages empty; postInitialize selects the first tab and needs owner() to
 * deliver an add-on with client services by then, or the page stays empty.
 */
#include "Rack.h"

#include "CDWTabWidget.h"
#include "IClientServices.h"
#include "IMemAPI.h"
#include "RackAddOn.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>
#include <QStackedWidget>

namespace {

const QColor kRackWindowColour(102, 102, 102);
const QColor kRackTabColour(51, 51, 51);
const QColor kRackTabText(255, 255, 255);
const QColor kRackDisabledTabText(102, 102, 102);
const QColor kRackDisabledTab(0, 0, 0);
constexpr int kRackTabWidth = 100;
constexpr int kModelES = 2;

// Sets the role in all three colour groups, so the widget keeps its colour when its window loses
// focus or it is disabled.
void paintRole(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette p = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, role, colour);
    widget->setPalette(p);
}

} // namespace

Rack::Rack(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    setupUi();
    // Replaces the object name given in setupUi, even when name is null.
    setObjectName(QString::fromLatin1(name ? name : ""));
    setAttribute(attribute);
    // During construction this reaches Rack::init and not an override in a derived class, whose
    // part of the object does not exist yet.
    init();
}

void Rack::setupUi() {
    setObjectName(QStringLiteral("Rack"));
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, 700);
    setMaximumSize(32767, 32767);
    setFont(QFont(QStringLiteral("Dewarden Dot Font 1")));
    setWindowTitle(tr("Rack"));

    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    rackTab = new CDWTabWidget(this, "rackTab");
    rackTab->setTabWidth(kRackTabWidth);
    rackTab->setEnblFontColor(kRackTabText);
    rackTab->setDisablFontColor(kRackDisabledTabText);
    rackTab->setAnchor(true);
    rackTab->setWidgetStackAnchor(true);
    rackTab->setWidgetStackMarginBottom(10);
    rackTab->setTabBGColour(kRackWindowColour);
    rackTab->setDisablTabColor(kRackDisabledTab);
    gridLayout->addWidget(rackTab, 0, 0);

    libStack = new QStackedWidget(rackTab);
    libStack->setObjectName(QStringLiteral("libStack"));
    libStack->setGeometry(26, 26, 582, 646);
    libStack->setMinimumSize(536, 640);
    libStack->setFrameShape(QFrame::NoFrame);
    libStack->setLineWidth(0);
    page_geqEffect = new QWidget(libStack);
    page_geqEffect->setObjectName(QStringLiteral("page_geqEffect"));
    page_extEsHA = new QWidget(libStack);
    page_extEsHA->setObjectName(QStringLiteral("page_extEsHA"));
    page_externalHA = new QWidget(libStack);
    page_externalHA->setObjectName(QStringLiteral("page_externalHA"));
    // The order of these three calls must match the Tab enum, because the strip's tab index goes
    // straight to setCurrentIndex.
    libStack->addWidget(page_geqEffect);
    libStack->addWidget(page_extEsHA);
    libStack->addWidget(page_externalHA);
    externalHAFrame = new QFrame(page_externalHA);
    externalHAFrame->setObjectName(QStringLiteral("externalHAFrame"));
    // Starts 45 pixels down and reaches the bottom of the stack: 45 + 601 = 646.
    externalHAFrame->setGeometry(0, 45, 582, 601);
    externalHAFrame->setFrameShape(QFrame::NoFrame);
    externalHAFrame->setFrameShadow(QFrame::Plain);

    rackTab->setTitleString(tr("GEQ / EFFECT;EXT-ES HA;EXTERNAL HA"));

    // Connected before slotTabChanged, and Qt calls directly connected slots in the order of
    // connection, so the stack already shows the new container when its editor is created.
    connect(rackTab, &CDWTabWidget::tabChanged, libStack, &QStackedWidget::setCurrentIndex);
    connect(this, &Rack::tabChanged, rackTab, &CDWTabWidget::changeTab);
    connect(rackTab, &CDWTabWidget::aboutToShow, this, &Rack::slotAboutToShow);
    connect(rackTab, &CDWTabWidget::tabChanged, this, &Rack::slotTabChanged);
}

void Rack::init() {
    m_currentTab = -1;
    // Overrides the size limits from setupUi: minimum and maximum both become 640 x 704.
    setFixedSize(kWidth, kHeight);
    paintRole(this, QPalette::Window, kRackWindowColour);
    setAutoFillBackground(true);
    paintRole(rackTab, QPalette::Window, kRackTabColour);
}

HRESULT Rack::startWidget(const QUuid& clsid, int subId, QWidget** widget) {
    RackAddOn* addOn = owner();
    // Cleared before the checks, so a caller that gets kE_FAIL here does not see a stale pointer.
    if (widget)
        *widget = nullptr;
    if (!addOn || !addOn->clientServices())
        return kE_FAIL;
    return addOn->clientServices()->CS_openEditor(clsid, subId, widget, nullptr, false);
}

// Keeps m_tabCount in step with the titles; ppd_load uses that count to reject tabs the model does
// not have.
void Rack::setTitlesForModel(int model) {
    m_tabCount = model == kModelES ? 3 : 2;
    rackTab->setTitleString(model == kModelES ? tr("GEQ / EFFECT;EXT-ES HA;EXTERNAL HA")
                                              : tr("GEQ / EFFECT;EXTERNAL HA"));
}

// A start page outside 0 to 2 falls back to the first tab, so the default of -1 opens GEQ /
// EFFECT. When the strip already stands on the wanted tab, the slot is called directly, which
// fills the page without relying on the strip to report a change. m_currentTab is still -1 after
// init, so that first call is not dropped as a repeat.
void Rack::postInitialize() {
    int start = getStartPage();
    if (start < kGEQEffectTab || start > kExternalHATab)
        start = kGEQEffectTab;
    // Through the tab strip, so that the strip marks the tab the page belongs to.
    if (rackTab->tabId() == start)
        slotTabChanged(start);
    else
        rackTab->changeTab(start);
}

void Rack::slotAboutToShow(int) {}

void Rack::slotTabChanged(int iSlotToShow) {
    if (iSlotToShow == m_currentTab)
        return;
    // Must be set before goSetupPage, which reads it as the key for the page and returns at once
    // while it is negative.
    m_currentTab = iSlotToShow;
    int subId = -1;
    QWidget* container = nullptr;
    switch (iSlotToShow) {
    case kExternalHATab:
        subId = RackAddOn::kKV6TBPagePortRoute;
        container = externalHAFrame;
        break;
    case kExtEsHATab:
        subId = RackAddOn::kExternalHAPage;
        container = page_extEsHA;
        break;
    case kGEQEffectTab:
        subId = RackAddOn::kGEQEffectPage;
        container = page_geqEffect;
        break;
    // An unknown tab keeps sub-id -1, which goSetupPage ignores.
    default:
        break;
    }
    goSetupPage(subId, container);
    m_currentTab = iSlotToShow;
}

void Rack::goSetupPage(int iLib, QWidget* pParent) {
    if (iLib == -1 || m_currentTab < 0)
        return;
    if (m_pages.contains(m_currentTab) || !pParent)
        return;
    // A widget holds one layout at a time, so this one is deleted again if the editor cannot be
    // opened; otherwise the next attempt could not install its own. That attempt needs another tab
    // to be selected in between, since slotTabChanged ignores the current one.
    auto* layout = new QGridLayout(pParent);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* page = nullptr;
    if (startWidget(RackAddOn::classId(), iLib, &page) != kS_OK || !page) {
        // The tab stays empty and is tried again when it next becomes current.
        delete layout;
        return;
    }
    // Without a memory API or client services this move is skipped, and addWidget below still
    // makes the page a child of the container.
    if (IMemAPI* memAPI = memapi())
        if (IClientServices* services = memAPI->MAPI_cs())
            services->CS_reparent(page, pParent, QPoint(0, 0), true);
    layout->addWidget(page, 0, 0);
    m_pages.insert(m_currentTab, page);
    m_layouts.insert(m_currentTab, layout);
}
