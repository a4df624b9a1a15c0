#include "TLayerWindow.h"

#include "CLayerHandler.h"

#include <QContextMenuEvent>

TLayerWindow::TLayerWindow(const QString& layerName, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), layerBase(layerName), m_handler(new CLayerHandler(this)) {}

TLayerWindow::~TLayerWindow() {
    delete m_handler;
}

void TLayerWindow::contextMenuEvent(QContextMenuEvent* event) {
    setFocus(Qt::OtherFocusReason);
    m_handler->executeLayerMenu(this, event->pos());
}
