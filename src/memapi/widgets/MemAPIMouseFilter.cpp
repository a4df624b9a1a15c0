#include "MemAPIMouseFilter.h"

#include "IMemAPI.h"
#include "TMemProxy.h"
#include "TParamInfo.h"
#include "TUndoStores.h"
#include "UndoEdit.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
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

// The event the filter is handing to its widget itself: it passes the filter untouched.
QEvent*& handing() {
    static QEvent* event = nullptr;
    return event;
}

// Lets the widget (and the filters after this one) act on the event now, inside the edit the
// filter keeps open around it.
void handOver(QObject* watched, QEvent* event) {
    QEvent* const outer = handing();
    handing() = event;
    QCoreApplication::sendEvent(watched, event);
    handing() = outer;
}

TUndoStores* storesOf(IMemAPI& memAPI) {
    return UndoEdit::storesOf(&memAPI);
}

// The run of wheel or key steps that the newest undo object belongs to.
struct StepRun {
    QPointer<QObject> widget;
    TMemProxy* proxy = nullptr;
    BoundAddress address;
    // Wheel notches and key steps make runs of their own.
    QEvent::Type kind = QEvent::None;
    // The undo stores' change count right after the run's newest step.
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

struct PressRun;
void letGo(PressRun& run);

// A press on a control that allows undo: everything written from the press to the release is
// one edit. A press that opens a pop-up keeps the edit open until the pop-up has gone, so that
// the choice made in it is the edit.
struct PressRun {
    QPointer<QObject> widget;
    QPointer<QWidget> popup;
    IMemAPI* memAPI = nullptr;
    TUndoStores* stores = nullptr;
    // The memory interface (and its stores) may have gone since the press: a session started
    // afresh while a press had no release.
    std::weak_ptr<const void> storesLife;
    quint64 serial = 0;
    // The button whose release ends the edit.
    Qt::MouseButton button = Qt::NoButton;
    // The event loop the press came in: a pop-up's choice ends the edit only back in it, not in a
    // modal box (a confirmation) that the choice opened.
    int loopLevel = 0;
    // The button still holds the control: no release has been seen anywhere.
    bool held = false;
    QMetaObject::Connection gone;

    bool open() const { return stores != nullptr && !storesLife.expired(); }
    TUndoStores* liveStores() const { return storesLife.expired() ? nullptr : stores; }
    void end() {
        letGo(*this);
        TUndoStores* const s = liveStores();
        stores = nullptr;
        memAPI = nullptr;
        storesLife.reset();
        widget.clear();
        popup.clear();
        button = Qt::NoButton;
        ++serial;
        if (s)
            s->endEdit(TUndoStores::EndEdit::ePush);
    }
};

PressRun& pressRun() {
    static PressRun run;
    return run;
}

int currentLoopLevel() {
    return QThread::currentThread()->loopLevel();
}

bool filterRelease(IMemAPI& memAPI, QObject* watched, QEvent* event);
void endPopupEditLater(quint64 serial);

// The press has ended without its control's release. Inside a modal box that the press opened (a
// confirmation), whose own loop sees the moves and clicks made there, the confirmed write is still
// to come: the edit ends back in the press's loop.
void endPress(PressRun& run) {
    if (currentLoopLevel() > run.loopLevel) {
        letGo(run);
        endPopupEditLater(run.serial);
        return;
    }
    run.end();
}

// The control itself or a widget it lies in (a press the control leaves goes on to its parents).
bool holdsOrContains(QObject* object, QObject* control) {
    if (object == control)
        return true;
    auto* widget = qobject_cast<QWidget*>(object);
    auto* inner = qobject_cast<QWidget*>(control);
    return widget && inner && widget->isAncestorOf(inner);
}

// While a button holds a control, every event of the application passes here first: however the
// press ends (released over another widget or in a modal box, the control hidden, closed or
// deleted, the release lost to another program), its edit ends, and nothing written after that
// joins it.
class PressWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        PressRun& run = pressRun();
        if (event == handing() || !run.open() || !run.held)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The same button pressed again: its release went where the control never saw it.
            if (static_cast<QMouseEvent*>(event)->button() == run.button &&
                !holdsOrContains(watched, run.widget))
                endPress(run);
            return false;
        case QEvent::MouseMove:
            if (!(static_cast<QMouseEvent*>(event)->buttons() & run.button))
                endPress(run);
            return false;
        case QEvent::MouseButtonRelease:
            // The control's own release ends the edit in its filter, after the control acted.
            if (static_cast<QMouseEvent*>(event)->button() != run.button || watched == run.widget)
                return false;
            if (currentLoopLevel() > run.loopLevel) {
                // Released in a modal box the press opened.
                endPress(run);
                return false;
            }
            // Over a part of the control or a widget that took the mouse: it acts, then the edit ends.
            return filterRelease(*run.memAPI, watched, event);
        case QEvent::Hide:
            if (watched == run.widget)
                endPress(run);
            return false;
        default:
            return false;
        }
    }
};

PressWatch* pressWatch() {
    static QPointer<PressWatch> watch;
    if (!watch)
        watch = new PressWatch(QCoreApplication::instance());
    return watch;
}

// The press holds its control from now on: Undo and Redo wait, and every release is watched.
void hold(PressRun& run) {
    run.held = true;
    run.stores->holdForPress(true);
    QCoreApplication::instance()->installEventFilter(pressWatch());
    const quint64 serial = run.serial;
    run.gone = QObject::connect(run.widget.data(), &QObject::destroyed, pressWatch(), [serial] {
        if (pressRun().serial == serial)
            pressRun().end();
    });
}

void letGo(PressRun& run) {
    QObject::disconnect(run.gone);
    if (!run.held)
        return;
    run.held = false;
    if (TUndoStores* s = run.liveStores())
        s->holdForPress(false);
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(pressWatch());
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

// Hands a wheel notch or a key step to the widget as an edit; a run of steps that change something
// is one undo step covering every address the run changed.
bool filterStep(IMemAPI& memAPI, QObject* watched, TMemProxy* meant, QEvent* event) {
    PressRun& press = pressRun();
    if (press.open() && press.held) {
        // A wheel tells whether the button is still down; a key does not, and the watch ended the
        // press at any release it saw.
        const bool down =
            event->type() != QEvent::Wheel || (static_cast<QWheelEvent*>(event)->buttons() & press.button);
        if (down) {
            // A wheel notch or a key while the mouse still holds the same control (a fader dragged
            // and then wheeled) belongs to the press's edit: one press is one step. Another control
            // waits for the release.
            if (press.widget == watched && meant && !meant->disabledUI())
                handOver(watched, event);
            event->accept();
            return true;
        }
    }
    // Whatever this step writes, a control that takes undo steps or not, joins no press's edit.
    press.end();
    if (!meant || meant->disabledUI() || !meant->isUndoEnable())
        return false;
    TUndoStores* stores = storesOf(memAPI);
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
                        stores->changes() == run.undoChanges;
    if (!goesOn)
        run.end();
    const QPointer<QObject> alive(watched);
    stores->beginEdit();
    handOver(watched, event);
    const bool changed =
        stores->endEdit(goesOn ? TUndoStores::EndEdit::eExtendTop : TUndoStores::EndEdit::ePush);
    // A key went on to the parents already, if the widget left it; they must not see it twice.
    if (event->type() == QEvent::KeyPress)
        event->accept();
    if (!alive) {
        run.end();
        return true;
    }
    if (!changed) {
        if (goesOn)
            run.last = now;
        return true;
    }
    run.widget = watched;
    run.proxy = meant;
    run.address = boundAddress(*meant);
    run.kind = event->type();
    run.undoChanges = stores->changes();
    run.last = now;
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

// A pop-up that the press or the release of the edit's widget opened: the edit stays open until
// it has gone.
bool watchPopup(IMemAPI& memAPI, QObject* watched, QWidget* before) {
    QWidget* popup = QApplication::activePopupWidget();
    QObject* filter = memAPI.MAPI_qself();
    if (!popup || popup == before || popup == watched || !filter)
        return false;
    // The pop-up takes the mouse: the press no longer holds the control.
    letGo(pressRun());
    pressRun().popup = popup;
    popup->installEventFilter(filter);
    return true;
}

// The release ends the press's edit, after the widget acted on it (a button writes on the click).
// When the press or the release opened a pop-up, its choice is still to come: the edit stays open
// until the pop-up has gone.
bool filterRelease(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    PressRun& run = pressRun();
    letGo(run);
    const quint64 serial = run.serial;
    QWidget* const before = QApplication::activePopupWidget();
    handOver(watched, event);
    event->accept();
    if (run.serial != serial || !run.open() || watchPopup(memAPI, watched, before))
        return true;
    endPress(run);
    return true;
}

// Ends the press's edit once the events queued now have run (a menu acts after it hid), back in
// the event loop of the press. While a modal box that the choice opened (a confirmation) runs its
// own loop, the confirmed write is still to come: the edit waits for the box to go.
void endPopupEditLater(quint64 serial) {
    QTimer::singleShot(0, [serial] {
        PressRun& run = pressRun();
        if (run.serial != serial)
            return;
        if (currentLoopLevel() > run.loopLevel) {
            QTimer::singleShot(MemAPIMouseFilter::kNestedLoopPollMs, [serial] { endPopupEditLater(serial); });
            return;
        }
        run.end();
    });
}

// The pop-up opened by a press has gone: its choice ends the edit.
bool filterPopupHide(QObject* watched, QEvent* event) {
    PressRun& run = pressRun();
    if (event->type() != QEvent::Hide || !run.open() || run.popup != watched)
        return false;
    endPopupEditLater(run.serial);
    return false;
}

} // namespace

MemAPIMouseFilter::TypedEdit::TypedEdit(IMemAPI& memAPI, TMemProxy& proxy) {
    if (!proxy.isUndoEnable())
        return;
    // The double-click that opened the entry field may still hold its press's edit open (its
    // release went to the field): the typed value is a step of its own, there now.
    stepRun().end();
    pressRun().end();
    if (storesOf(memAPI))
        mEdit.emplace(&memAPI);
    else
        memAPI.MAPI_save4undo(&proxy);
}

MemAPIMouseFilter::TypedEdit::~TypedEdit() = default;

void MemAPIMouseFilter::setClock(Clock now) {
    wheelClock() = std::move(now);
}

bool MemAPIMouseFilter::filter(IMemAPI& memAPI, QObject* watched, QEvent* event) {
    if (!event || event == handing() || !watched)
        return false;
    auto* proxy = dynamic_cast<TMemProxy*>(watched);
    if (!proxy)
        return filterPopupHide(watched, event);
    if (event->type() == QEvent::Wheel)
        return filterWheel(memAPI, watched, *proxy, *static_cast<QWheelEvent*>(event));
    if (event->type() == QEvent::KeyPress)
        return filterKey(memAPI, watched, *proxy, *static_cast<QKeyEvent*>(event));
    // The second click of a double-click comes as a double-click event: it is a press all the same.
    const bool press =
        event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (!press && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (!press) {
        const PressRun& run = pressRun();
        if (run.open() && run.widget == watched && !run.popup && mouse->button() == run.button)
            return filterRelease(memAPI, watched, event);
        return false;
    }
    {
        // Another button pressed on the control a button holds belongs to that press's edit.
        PressRun& run = pressRun();
        if (run.open() && run.held && run.widget == watched && mouse->button() != run.button &&
            (mouse->buttons() & run.button)) {
            handOver(watched, event);
            event->accept();
            return true;
        }
    }
    // An edit whose release never came here (the widget went, a pop-up took the mouse) ends now.
    stepRun().end();
    pressRun().end();
    TMemProxy* meant = proxy->realMemoryProxy(mouse);
    if (!meant || meant->disabledUI())
        return false;
    // Every button's press is an edit: the left one drags, the middle one brings a fader to the
    // pointer and drags it, the right one opens the pop-ups that take it (a channel's icon), and a
    // graph's handle follows any of them.
    const bool left = mouse->button() == Qt::LeftButton;
    const bool right = mouse->button() == Qt::RightButton;
    // A drag moves from the value the control shows: a control that missed a refresh would write a
    // step from a stale value, which a link group spreads as a wrong difference to every member.
    if (!right && qobject_cast<QAbstractSlider*>(watched) && meant->memAPIReady())
        meant->process(nullptr, kRefresh, 0);
    TUndoStores* stores = storesOf(memAPI);
    // A control that records its own step (an assignment grid's cell) takes no snapshot here, but
    // its press holds Undo and Redo until the release all the same.
    const bool ownSteps = watched->property(MemAPIMouseFilter::kOwnStepsProperty).toBool();
    const bool undo = meant->isUndoEnable();
    if (left && (mouse->modifiers() & Qt::ControlModifier) && meant->numDefaultKind() >= 1) {
        if (undo && stores)
            stores->beginEdit();
        else if (undo)
            memAPI.MAPI_save4undo(meant);
        if (mouse->modifiers() & Qt::ShiftModifier)
            meant->reset2AltDefaults(0);
        else
            meant->reset2defaults(0);
        // A reset to the value in force leaves no step.
        if (undo && stores)
            stores->endEdit(TUndoStores::EndEdit::ePush);
        return true;
    }
    if (!undo && !(ownSteps && stores))
        return false;
    if (!stores) {
        memAPI.MAPI_save4undo(meant);
        return false;
    }
    // Everything the press, the drag and the release write is one edit; a press that changes
    // nothing leaves no step.
    PressRun& run = pressRun();
    stores->beginEdit();
    run.memAPI = &memAPI;
    run.stores = stores;
    run.storesLife = stores->lifetime();
    run.widget = watched;
    run.button = mouse->button();
    run.loopLevel = currentLoopLevel();
    hold(run);
    const quint64 serial = run.serial;
    QWidget* const before = QApplication::activePopupWidget();
    handOver(watched, event);
    event->accept();
    // The widget may have opened a pop-up on the press, or gone.
    if (run.serial == serial && run.open()) {
        if (!run.widget)
            run.end();
        else
            watchPopup(memAPI, watched, before);
    }
    return true;
}
