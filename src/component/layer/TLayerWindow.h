// The base of every strip window: a widget that is also a layerBase, owning the layer handler
// that the right-click menu and the View menu work through.
#pragma once

#include "layerBase.h"

#include <QWidget>

class CLayerHandler;
class QContextMenuEvent;

class TLayerWindow : public QWidget, public layerBase {
    Q_OBJECT
public:
    TLayerWindow(const QString& layerName, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    ~TLayerWindow() override;

    CLayerHandler* layerHandler() override { return m_handler; }

protected:
    // Takes the focus first, so the window whose layers change is the current one.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CLayerHandler* m_handler;
};
