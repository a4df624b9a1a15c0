/*
 * Builds the base widget of a strip window and routes right-clicks and fold masks to it. Both
 * constructors create a CLayerHandler parented to the window, and contextMenuEvent hands it the
 * click position to open the layer menu; only the second constructor also creates the scroll area
 * for the strips. safe_setVisibility_bridge lets code on other threads set the fold mask by moving
 * the call to the GUI thread.
 */
#include "TLayerWindow.h"

#include "CLayerHandler.h"
#include "MainThread.h"
#include "TMarshallEvent.h"

#include <QContextMenuEvent>
#include <QVBoxLayout>

namespace {
constexpr int kMinimumWidth = 100;
constexpr int kMinimumHeight = 50;
} // namespace

TLayerWindow::TLayerWindow(const QString& layerName, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), layerBase(layerName), m_handler(new CLayerHandler(this)) {}

TLayerWindow::TLayerWindow(QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                           const QString& title, int firstChannel)
    : QWidget(parent), layerBase(name ? QString::fromLatin1(name) : QString()),
      m_handler(new CLayerHandler(this)), m_firstChannel(firstChannel) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    setWindowTitle(title);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_scroll = new TStripScrollArea(this);
    m_scroll->setFrameStyle(QFrame::NoFrame);
    m_scroll->setLineWidth(0);
    layout->addWidget(m_scroll);
}

TLayerWindow::~TLayerWindow() {
    // Runs while the object is still a TLayerWindow; the handler takes itself off the child list,
    // so QWidget does not delete it again.
    delete m_handler;
}

void TLayerWindow::contextMenuEvent(QContextMenuEvent* event) {
    if (!event || !m_handler)
        return;
    setFocus(Qt::OtherFocusReason);
    m_handler->executeLayerMenu(this, event->pos());
}

void TLayerWindow::safe_setVisibility_bridge(QObject* window, unsigned int mask) {
    auto* layer = qobject_cast<TLayerWindow*>(window);
    if (!layer)
        return;
    // The event carries this function itself, so the cast and the thread test run again on
    // delivery.
    if (NS_Utilities::mainThreadRunning())
        layer->setBitMask(mask);
    else
        TMarshallEvent::post(new TMarshallEvent(window, &TLayerWindow::safe_setVisibility_bridge, mask));
}
