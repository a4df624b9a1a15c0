#include "ReverbEffectForm.h"

#include "CAnimMenu.h"
#include "CFader.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CReverbGraph.h"
#include "CSimpleNotifier.h"
#include "CTextSlider.h"
#include "IMemAPI.h"

#include <QFrame>

using namespace NS_Reverb;

namespace {

void fillWith(QWidget* widget, const QPixmap& image) {
    QPalette p = widget->palette();
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        p.setBrush(QPalette::ColorGroup(g), widget->backgroundRole(), QBrush(image));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

} // namespace

ReverbEffectForm::ReverbEffectForm(QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                                   const Design& design)
    : AddOnEffectForm(parent, name, attribute), m_design(design) {
    m_ui.setupUi(this, design);
    makeConnections();
    takeName(name, attribute);
    init();
}

void ReverbEffectForm::makeConnections() {
    Ui_ReverbForm& u = m_ui;
    // The grid before the graph, so that both show the menu's zoom when the graph answers.
    connect(u.zoomMenu, &CPullDownMenu::valueChanged, u.graphFrame, &CPixmapSwitcher::setCurrentImage);
    connect(u.zoomOutButton, &QAbstractButton::pressed, u.zoomMenu, &CPullDownMenu::incMenu);
    connect(u.zoomInButton, &QAbstractButton::pressed, u.zoomMenu, &CPullDownMenu::decMenu);
    connect(u.panelButton, &QAbstractButton::pressed, u.panelCover, &CAnimMenu::startAnimation);
    connect(u.panelCover, &CAnimMenu::stateChanged, this, &ReverbEffectForm::menuStateChanged);
    connect(u.panelCover, &CAnimMenu::showMenu, u.parameterPanel, &QWidget::setVisible);
    connect(u.zoomMenu, &CPullDownMenu::valueChanged, u.graph, &CReverbGraph::setZoom);
    connect(u.autoZoomButton, &QAbstractButton::toggled, u.graph, &CReverbGraph::setAutoZoom);
    // The grid follows the graph's own announcement too: a zoom the graph fits while the binding holds
    // the menu's signals back reaches the menu, but not through it the grid.
    connect(u.graph, &CReverbGraph::zoomUpdated, u.graphFrame, &CPixmapSwitcher::setCurrentImage);
    connect(u.graph, &CReverbGraph::zoomUpdated, u.zoomMenu, &CPullDownMenu::indexChanged);
}

void ReverbEffectForm::init() {
    setUnit(0);
    setFixedSize(size());
    m_ui.parameterPanel->hide();
    // The menu starts at 0, so this always reaches the grid and the graph, whatever zoom the graph
    // took while it was built.
    m_ui.zoomMenu->indexChanged(m_design.initialZoom);
    // The fader keeps its own look when the background takes its picture.
    m_ui.mixFader->setPalette(m_ui.mixFader->palette());
    fillWith(m_ui.background, m_ui.strip(m_design.backgroundImage));
    fillWith(m_ui.parameterPanel, m_ui.strip(m_design.panelImage));
    for (CTextSlider* field : m_ui.parameterPanel->findChildren<CTextSlider*>()) {
        QPalette p = field->palette();
        for (int g = 0; g < QPalette::NColorGroups; ++g) {
            p.setColor(QPalette::ColorGroup(g), field->foregroundRole(), m_design.valueColour);
            p.setColor(QPalette::ColorGroup(g), field->backgroundRole(), Qt::black);
        }
        field->setPalette(p);
        // A dark field behind each value, as on the console's own display.
        field->setAutoFillBackground(true);
    }
}

int ReverbEffectForm::menuStatus() const {
    return m_ui.panelCover->state() == CAnimMenu::kOpen ? 1 : 0;
}

void ReverbEffectForm::setMenuStatus(int n) {
    m_ui.panelCover->setOpen(n != 0);
}

void ReverbEffectForm::menuStateChanged() {
    const CAnimMenu::AnimWindowStatus state = m_ui.panelCover->state();
    m_ui.panelLabel->setCurrentImage(state == CAnimMenu::kClosed ? 0 : 1);
    // While it slides the cover paints its whole face (moving and closed pictures), so a step
    // need not repaint the graph beneath it.
    m_ui.panelCover->setAttribute(Qt::WA_OpaquePaintEvent,
                                  state == CAnimMenu::kOpening || state == CAnimMenu::kClosing);
}

void ReverbEffectForm::RSizeChanged(int) {
    m_ui.fields[kReverbTimeField]->forceUpdate();
}

void ReverbEffectForm::postInitialize(IMemAPI* memAPI) {
    if (!memAPI)
        return;
    // Another interface replaces the notifier rather than adding a second one.
    delete m_roomSizeNotifier;
    m_roomSizeNotifier = CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(kRoomSizeAddress), -1,
                                                 SLOT(RSizeChanged(int)));
    setMenuStatus(1);
}
