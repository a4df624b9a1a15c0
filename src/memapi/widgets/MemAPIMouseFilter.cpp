#include "MemAPIMouseFilter.h"

#include "IMemAPI.h"
#include "TMemProxy.h"

#include <QEvent>
#include <QMouseEvent>

bool MemAPIMouseFilter::filter(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    auto* proxy = dynamic_cast<TMemProxy*>(watched);
    if (!proxy || !event)
        return false;
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    TMemProxy* meant = proxy->realMemoryProxy(mouse);
    if (!meant || mouse->button() != Qt::LeftButton || meant->disabledUI())
        return false;
    if ((mouse->modifiers() & Qt::ControlModifier) && meant->numDefaultKind() >= 1) {
        if (!press)
            return false;
        if (meant->isUndoEnable())
            memAPI.MAPI_save4undo(meant);
        if (mouse->modifiers() & Qt::ShiftModifier)
            meant->reset2AltDefaults(0);
        else
            meant->reset2defaults(0);
        return true;
    }
    if (press && meant->isUndoEnable())
        memAPI.MAPI_save4undo(meant);
    return false;
}
