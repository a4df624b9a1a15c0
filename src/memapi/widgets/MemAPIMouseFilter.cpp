#include "MemAPIMouseFilter.h"

#include "IMemAPI.h"
#include "TMemProxy.h"
#include "ToralIMemAPI.h"

#include <QAbstractSlider>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {

qint64 steadyMs() {
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer.elapsed();
}

MemAPIMouseFilter::Clock& wheelClock() {
    static MemAPIMouseFilter::Clock now;
    return now;
}

qint64 nowMs() {
    return wheelClock() ? wheelClock()() : steadyMs();
}

// The run of wheel steps that the newest undo snapshot belongs to.
struct WheelRun {
    QPointer<QObject> widget;
    TMemProxy* proxy = nullptr;
    // The undo stores' change count right after the run's snapshot.
    quint64 undoChanges = 0;
    qint64 last = 0;

    void end() {
        widget.clear();
        proxy = nullptr;
    }
};

WheelRun& wheelRun() {
    static WheelRun run;
    return run;
}

bool filterWheel(IMemAPI& memAPI, QObject* watched, TMemProxy& proxy, QWheelEvent& wheel) {
    // Only a control that turns with the wheel changes a value; a wheel over anything else scrolls.
    if (!qobject_cast<QAbstractSlider*>(watched) &&
        !watched->property(MemAPIMouseFilter::kWheelWritesProperty).toBool())
        return false;
    QMouseEvent probe(QEvent::MouseMove, wheel.position(), Qt::NoButton, Qt::NoButton, wheel.modifiers());
    TMemProxy* meant = proxy.realMemoryProxy(&probe);
    if (!meant || meant->disabledUI() || !meant->isUndoEnable())
        return false;
    // Without the stores' change count every step is a step of its own.
    auto* stores = dynamic_cast<ToralIMemAPI*>(&memAPI);
    WheelRun& run = wheelRun();
    const qint64 now = nowMs();
    const bool goesOn = stores && run.widget == watched && run.proxy == meant &&
                        now - run.last <= MemAPIMouseFilter::kWheelRunPauseMs &&
                        stores->undoStores().changes() == run.undoChanges;
    run.last = now;
    if (goesOn)
        return false;
    memAPI.MAPI_save4undo(meant);
    run.widget = watched;
    run.proxy = meant;
    run.undoChanges = stores ? stores->undoStores().changes() : 0;
    return false;
}

} // namespace

void MemAPIMouseFilter::setClock(Clock now) {
    wheelClock() = std::move(now);
}

bool MemAPIMouseFilter::filter(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    auto* proxy = dynamic_cast<TMemProxy*>(watched);
    if (!proxy || !event)
        return false;
    if (event->type() == QEvent::Wheel)
        return filterWheel(memAPI, watched, *proxy, *static_cast<QWheelEvent*>(event));
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (press)
        wheelRun().end();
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
