#include "MemAPIMouseFilter.h"

#include "IMemAPI.h"
#include "TMemProxy.h"
#include "TParamInfo.h"
#include "TUndoStores.h"
#include "ToralIMemAPI.h"

#include <QAbstractSlider>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWheelEvent>

namespace {

// The proxy operation that shows the value memory holds.
constexpr int kRefresh = 0;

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

struct BoundAddress {
    qint16 element = -1, param = -1, channel = -1;
    bool operator==(const BoundAddress& o) const {
        return element == o.element && param == o.param && channel == o.channel;
    }
};

BoundAddress boundAddress(const TMemProxy& proxy) {
    return {proxy.element, proxy.param, proxy.channel};
}

// The values the proxy restores, as an undo snapshot holds them.
QByteArray snapshotOf(TMemProxy& proxy) {
    QByteArray block;
    QBuffer buffer(&block);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    stream.setVersion(TParamInfo::kStreamVersion);
    proxy.copyParameters(stream, 0);
    return block;
}

void pushSnapshot(ToralIMemAPI& stores, const QByteArray& before) {
    auto* buffer = new QBuffer;
    buffer->setData(before);
    stores.undoStores().pushUndoObject(buffer, true, false);
}

// The event the filter is handing to its widget itself: it passes the filter untouched.
QEvent*& handing() {
    static QEvent* event = nullptr;
    return event;
}

// Lets the widget (and the filters after this one) act on the event now, so that the values can be
// compared with those before.
void handOver(QObject* watched, QEvent* event) {
    QEvent* const outer = handing();
    handing() = event;
    QCoreApplication::sendEvent(watched, event);
    handing() = outer;
}

// The run of wheel or key steps that the newest undo snapshot belongs to.
struct StepRun {
    QPointer<QObject> widget;
    TMemProxy* proxy = nullptr;
    BoundAddress address;
    // Wheel notches and key steps make runs of their own.
    QEvent::Type kind = QEvent::None;
    // The undo stores' change count right after the run's snapshot.
    quint64 undoChanges = 0;
    qint64 last = 0;

    void end() {
        widget.clear();
        proxy = nullptr;
    }
};

StepRun& stepRun() {
    static StepRun run;
    return run;
}

// A press on a widget that takes its snapshot only once something changed, until the release.
struct PressRun {
    QPointer<QObject> widget;
    TMemProxy* proxy = nullptr;
    QByteArray before;
    bool taken = false;

    void end() {
        widget.clear();
        proxy = nullptr;
        before.clear();
        taken = false;
    }
};

PressRun& pressRun() {
    static PressRun run;
    return run;
}

// Only a control that turns with the wheel or steps with the keys changes a value that way.
bool takesSteps(QObject* watched) {
    return qobject_cast<QAbstractSlider*>(watched) ||
           watched->property(MemAPIMouseFilter::kWheelWritesProperty).toBool();
}

bool isStepKey(int key) {
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Hands a wheel notch or a key step to the widget and keeps one undo snapshot for a run of steps
// that change something.
bool filterStep(IMemAPI& memAPI, QObject* watched, TMemProxy* meant, QEvent* event) {
    if (!meant || meant->disabledUI() || !meant->isUndoEnable())
        return false;
    auto* stores = dynamic_cast<ToralIMemAPI*>(&memAPI);
    if (!stores) {
        // Without stores to compare with, every step is a step of its own.
        memAPI.MAPI_save4undo(meant);
        return false;
    }
    StepRun& run = stepRun();
    const qint64 now = nowMs();
    const bool goesOn = run.widget == watched && run.proxy == meant && run.kind == event->type() &&
                        run.address == boundAddress(*meant) &&
                        now - run.last <= MemAPIMouseFilter::kWheelRunPauseMs &&
                        stores->undoStores().changes() == run.undoChanges;
    if (!goesOn)
        run.end();
    const QByteArray before = snapshotOf(*meant);
    const QPointer<QObject> alive(watched);
    handOver(watched, event);
    // A key went on to the parents already, if the widget left it; they must not see it twice.
    if (event->type() == QEvent::KeyPress)
        event->accept();
    if (!alive)
        return true;
    if (snapshotOf(*meant) == before) {
        if (goesOn)
            run.last = now;
        return true;
    }
    run.last = now;
    if (goesOn)
        return true;
    pushSnapshot(*stores, before);
    run.widget = watched;
    run.proxy = meant;
    run.address = boundAddress(*meant);
    run.kind = event->type();
    run.undoChanges = stores->undoStores().changes();
    return true;
}

bool filterWheel(IMemAPI& memAPI, QObject* watched, TMemProxy& proxy, QWheelEvent& wheel) {
    // A wheel over anything else scrolls.
    if (!takesSteps(watched))
        return false;
    QMouseEvent probe(QEvent::MouseMove, wheel.position(), Qt::NoButton, Qt::NoButton, wheel.modifiers());
    return filterStep(memAPI, watched, proxy.realMemoryProxy(&probe), &wheel);
}

bool filterKey(IMemAPI& memAPI, QObject* watched, TMemProxy& proxy, QKeyEvent& key) {
    if (!takesSteps(watched) || !isStepKey(key.key()))
        return false;
    // A key has no position: a control made of several parts says which one it means, or none.
    return filterStep(memAPI, watched, proxy.realMemoryProxy(nullptr), &key);
}

// Hands a press, move or release of a widget that snapshots on change to the widget, and keeps the
// snapshot taken at the press once a value differs from it.
bool filterPressRun(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    PressRun& run = pressRun();
    const QPointer<QObject> alive(watched);
    handOver(watched, event);
    // The widget acted on the event here; its parents must not see it a second time.
    event->accept();
    if (!alive || run.widget != watched || !run.proxy) {
        run.end();
        return true;
    }
    if (!run.taken && snapshotOf(*run.proxy) != run.before) {
        if (auto* stores = dynamic_cast<ToralIMemAPI*>(&memAPI))
            pushSnapshot(*stores, run.before);
        run.taken = true;
    }
    if (event->type() == QEvent::MouseButtonRelease)
        run.end();
    return true;
}

} // namespace

void MemAPIMouseFilter::setClock(Clock now) {
    wheelClock() = std::move(now);
}

bool MemAPIMouseFilter::filter(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    auto* proxy = dynamic_cast<TMemProxy*>(watched);
    if (!proxy || !event || event == handing())
        return false;
    if (event->type() == QEvent::Wheel)
        return filterWheel(memAPI, watched, *proxy, *static_cast<QWheelEvent*>(event));
    if (event->type() == QEvent::KeyPress)
        return filterKey(memAPI, watched, *proxy, *static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::MouseMove)
        return pressRun().widget == watched && filterPressRun(memAPI, watched, event);
    const bool press = event->type() == QEvent::MouseButtonPress;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!press && pressRun().widget == watched && mouse->button() == Qt::LeftButton)
        return filterPressRun(memAPI, watched, event);
    if (press) {
        stepRun().end();
        pressRun().end();
    }
    TMemProxy* meant = proxy->realMemoryProxy(mouse);
    if (!meant || mouse->button() != Qt::LeftButton || meant->disabledUI())
        return false;
    // A drag moves from the value the control shows: a control that missed a refresh would write a
    // step from a stale value, which a link group spreads as a wrong difference to every member.
    if (press && qobject_cast<QAbstractSlider*>(watched) && meant->memAPIReady())
        meant->process(nullptr, kRefresh, 0);
    auto* stores = dynamic_cast<ToralIMemAPI*>(&memAPI);
    if ((mouse->modifiers() & Qt::ControlModifier) && meant->numDefaultKind() >= 1) {
        if (!press)
            return false;
        const QByteArray before = meant->isUndoEnable() ? snapshotOf(*meant) : QByteArray();
        if (meant->isUndoEnable() && !stores)
            memAPI.MAPI_save4undo(meant);
        if (mouse->modifiers() & Qt::ShiftModifier)
            meant->reset2AltDefaults(0);
        else
            meant->reset2defaults(0);
        // A reset to the value in force leaves no step.
        if (stores && meant->isUndoEnable() && snapshotOf(*meant) != before)
            pushSnapshot(*stores, before);
        return true;
    }
    if (!press || !meant->isUndoEnable())
        return false;
    if (stores && watched->property(MemAPIMouseFilter::kUndoOnChangeProperty).toBool()) {
        PressRun& run = pressRun();
        run.widget = watched;
        run.proxy = meant;
        run.before = snapshotOf(*meant);
        return filterPressRun(memAPI, watched, event);
    }
    memAPI.MAPI_save4undo(meant);
    return false;
}
