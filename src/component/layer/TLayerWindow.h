// The base of every strip window: a widget that is also a layerBase, owning the layer handler
// that the right-click menu and the View menu work through. Strip windows hold their row of strips
// in a scroll area of their own; right-clicks that the strips leave unhandled reach the window.
#pragma once

#include "layerBase.h"

#include <QScrollArea>
#include <QWidget>

class CLayerHandler;
class QContextMenuEvent;

class TLayerWindow : public QWidget, public layerBase {
    Q_OBJECT
public:
    TLayerWindow(const QString& layerName, QWidget* parent = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags());
    // A strip window: the name (may be null) becomes the object and layer name; the strips go into
    // the scroll area, whose widget the derived window sets. firstChannel is 1-based.
    TLayerWindow(QWidget* parent, const char* name, Qt::WidgetAttribute attribute, const QString& title,
                 int firstChannel);
    ~TLayerWindow() override;

    CLayerHandler* layerHandler() override { return m_handler; }
    // Null for a window built without a strip row.
    QScrollArea* scrollArea() const { return m_scroll; }
    int firstChannel() const { return m_firstChannel; }

    // Applies a fold mask to a strip window on the GUI thread: at once there, otherwise posted
    // (and re-posted until it runs there). Anything that is not a strip window is left alone.
    static void safe_setVisibility_bridge(QObject* window, unsigned int mask);

protected:
    // Takes the focus first, so the window whose layers change is the current one.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CLayerHandler* m_handler;
    QScrollArea* m_scroll = nullptr;
    int m_firstChannel = 1;
};

// The scroll area of a strip row: moving the focus with Tab leaves the strips where they are.
class TStripScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit TStripScrollArea(QWidget* parent) : QScrollArea(parent) {}

protected:
    bool focusNextPrevChild(bool next) override { return QWidget::focusNextPrevChild(next); }
};
