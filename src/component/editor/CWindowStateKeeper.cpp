#include "CWindowStateKeeper.h"

#include "AddOnArchiver.h"
#include "CAppServer.h"
#include "CUserInterfaceServer.h"
#include "ComTypes.h"
#include "CompIMPInitialise.h"
#include "EditorMdiArea.h"
#include "EditorMdiSubWindow.h"
#include "IClientServices.h"
#include "IEditorExtensions.h"
#include "IGenericEditorPluginInterface.h"
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "MainThread.h"
#include "TGP_Information.h"
#include "TInputOutput_Editor.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

// The description of a sub-id from GP_inforamtion or GP_menuInformation, released on scope exit.
class Description {
public:
    Description(IGenericEditorPluginInterface* addOn, int subId, bool menu)
        : m_addOn(addOn), m_info(addOn ? (menu ? addOn->GP_menuInformation(subId, nullptr)
                                               : addOn->GP_inforamtion(subId, nullptr))
                                       : nullptr) {}
    ~Description() {
        if (m_info)
            (m_info->creator ? m_info->creator : m_addOn)->GP_releaseInformation(m_info);
    }
    Description(const Description&) = delete;
    Description& operator=(const Description&) = delete;
    const TGP_Information* operator->() const { return m_info; }
    explicit operator bool() const { return m_info != nullptr; }

private:
    IGenericEditorPluginInterface* m_addOn;
    TGP_Information* m_info;
};

class LockScope {
public:
    explicit LockScope(IMemAPI* api) : m_api(api) {
        if (m_api)
            m_api->MAPI_lock(true);
    }
    ~LockScope() {
        if (m_api)
            m_api->MAPI_lock(false);
    }
    LockScope(const LockScope&) = delete;
    LockScope& operator=(const LockScope&) = delete;

private:
    IMemAPI* m_api;
};

// The workspace's sub-windows bottom to top, with the minimised ones, among the places they hold in
// that order, in the order of their bars along the workspace's foot. Reopening creates the windows
// in this order and the workspace lays bars out in creation order, so the bars come back as they
// stood and a session saved again after it was opened writes the same list.
QList<QMdiSubWindow*> stackWithBarsInOrder(QMdiArea& workspace) {
    QList<QMdiSubWindow*> stack = workspace.subWindowList(QMdiArea::StackingOrder);
    QList<int> places;
    QList<QMdiSubWindow*> bars;
    for (int i = 0; i < stack.size(); ++i)
        if (stack[i]->isMinimized()) {
            places.append(i);
            bars.append(stack[i]);
        }
    std::stable_sort(bars.begin(), bars.end(), [](const QMdiSubWindow* a, const QMdiSubWindow* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    for (int i = 0; i < places.size(); ++i)
        stack[places[i]] = bars[i];
    return stack;
}

// Holds the main window's repaints while the windows of a session are reopened one by one: each
// window would otherwise be painted with every window opened so far at each of the turns of the
// event loop between them, which cost a quarter of reopening. What is asked to be painted is
// painted once, together, when the hold ends.
class ReopenPaintHold : public QObject {
public:
    explicit ReopenPaintHold(QWidget* workspace) : m_window(workspace ? workspace->window() : nullptr) {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~ReopenPaintHold() override {
        if (!m_window)
            return;
        m_window->removeEventFilter(this);
        // The paint engine still counts its request as sent: it is sent for it.
        if (m_held)
            QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
    ReopenPaintHold(const ReopenPaintHold&) = delete;
    ReopenPaintHold& operator=(const ReopenPaintHold&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_window && event->type() == QEvent::UpdateRequest) {
            m_held = true;
            return true;
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_held = false;
};

} // namespace

CWindowStateKeeper::CWindowStateKeeper(CUserInterfaceServer& server) : m_server(server) {}

CWindowStateKeeper::~CWindowStateKeeper() = default;

std::int32_t CWindowStateKeeper::write(QDataStream& stream) {
    if (m_restoring) {
        WindowStateRecords::writeEnd(stream);
        return 0;
    }
    {
        LockScope lock(m_server.memAPI());
        if (QMdiArea* workspace = m_server.workspace()) {
            for (QMdiSubWindow* sub : stackWithBarsInOrder(*workspace)) {
                QWidget* widget = sub->widget();
                auto* extension = dynamic_cast<IEditorExtensions*>(widget);
                // A minimised sub-window hides its widget: it is still open and is written.
                if (!widget || !extension || (widget->isHidden() && !sub->isMinimized()))
                    continue;
                IGenericEditorPluginInterface* addOn = nullptr;
                if (extension->EX_module(&addOn) != 0 || !addOn)
                    continue;
                const int number = m_server.subIdNumber(widget);
                const int subId = std::abs(number);
                Description info(addOn, subId, false);
                if (!info || (info->flags & TGP_Information::kModalDialog) || number == 0)
                    continue;
                Description menuInfo(addOn, subId, true);
                if (!menuInfo)
                    continue;
                TWindowStateRecord record;
                record.key = WindowStateRecords::key(subId, menuInfo->clsid);
                // A minimised window is kept at the place it is restored to, not at its bar's.
                auto* frame = qobject_cast<EditorMdiSubWindow*>(sub);
                const QPoint place = frame && sub->isMinimized() ? frame->normalPos() : sub->pos();
                record.rect = QRect(place, widget->size());
                extension->ppd_save(&record.state);
                record.windowState = static_cast<int>(sub->windowState());
                WindowStateRecords::write(stream, record);
            }
        }
    }
    WindowStateRecords::writeEnd(stream);
    return 0;
}

std::int32_t CWindowStateKeeper::read(QDataStream& stream) {
    if (m_restoring)
        return 0;
    QVector<TWindowStateRecord> records = WindowStateRecords::read(stream);
    // A list that ends in damage or before its closing record is the file's fault and is reported;
    // the windows read before it stay listed, and the ports are selected all the same.
    const std::int32_t result = stream.status() == QDataStream::Ok ? 0 : kE_FAIL;
    if (TInputOutput_Editor* port = m_server.inputOutput()) {
        IPrefsQuery* prefs = m_server.preferences();
        const QUuid pair[2] = {prefs ? prefs->getGUID(false) : QUuid(),
                               prefs ? prefs->getGUID(true) : QUuid()};
        port->selectPorts(pair, 0);
    }
    LockScope lock(m_server.memAPI());
    m_stored = std::move(records);
    return result;
}

std::int32_t CWindowStateKeeper::saveSnapshot() {
    m_buffer.reset();
    if (m_restoring || !QCoreApplication::instance() || !m_server.memAPI())
        return 0;
    LockScope lock(m_server.memAPI());
    if (!m_server.workspace())
        return 0;
    m_buffer = std::make_unique<QBuffer>();
    m_buffer->open(QIODevice::WriteOnly);
    QDataStream stream(m_buffer.get());
    write(stream);
    m_buffer->close();
    return 0;
}

std::int32_t CWindowStateKeeper::loadSnapshot() {
    if (NS_Utilities::mainThreadRunning()) {
        if (m_buffer && !m_buffer->data().isEmpty()) {
            m_buffer->open(QIODevice::ReadOnly);
            QDataStream stream(m_buffer.get());
            read(stream);
            m_buffer->close();
        }
        triggerReopening(false);
    }
    m_buffer.reset();
    return 0;
}

bool CWindowStateKeeper::triggerReopening(bool force) {
    const bool listed = !m_stored.isEmpty();
    CompIMPInitialise* component = m_server.component();
    if (!(component && component->reloadPending()) && !force && !listed)
        return listed;
    const int before = m_pendingReopen.fetchAndAddOrdered(1);
    const bool gui = NS_Utilities::mainThreadRunning();
    if (before != 0 && !gui)
        return listed; // a reopening is already on its way
    if (gui) {
        reopen();
    } else {
        // The server lives on the GUI thread: the queued call runs there.
        QPointer<CUserInterfaceServer> target(&m_server);
        QMetaObject::invokeMethod(
            &m_server,
            [target] {
                if (target)
                    target->UI_reopenSavedEditorWindows();
            },
            Qt::QueuedConnection);
    }
    return listed;
}

bool CWindowStateKeeper::isDialogKey(const QString& key) const {
    const QStringList parts = key.split(QLatin1Char(';'));
    CompIMPInitialise* component = m_server.component();
    if (parts.size() < 2 || !component)
        return false;
    const QUuid clsid(parts.at(1));
    const int subId = parts.at(0).toInt();
    for (TAddOnDescriptor* descriptor : component->modules()) {
        if (!descriptor || !descriptor->addOn || descriptor->clsid != clsid)
            continue;
        Description info(descriptor->addOn, subId, true);
        if (info && (info->flags & TGP_Information::kModalDialog))
            return true;
    }
    return false;
}

bool CWindowStateKeeper::reopen() {
    if (!NS_Utilities::mainThreadRunning())
        return false;
    m_restoring = true;
    QPointer<CUserInterfaceServer> guard(&m_server);
    IMemAPI* api = m_server.memAPI();
    bool locked = false;
    bool result = false;
    if (m_server.workspace()) {
        const ReopenPaintHold paints(m_server.workspace());
        CAppServer::PrepareForBusyAction();
        if (CompIMPInitialise* component = m_server.component())
            component->setReloadPending(false);
        const bool wasEmpty = m_stored.isEmpty();
        if (api) {
            api->MAPI_lock(true);
            locked = true;
        }
        if (m_server.heldEditorCount() > 0) {
            QStringList keys;
            QSet<QString> minimised;
            for (const TWindowStateRecord& record : qAsConst(m_stored)) {
                keys.append(record.key);
                if (record.windowState & Qt::WindowMinimized)
                    minimised.insert(record.key);
            }
            m_server.settleHeldEditors(keys, minimised);
        }
        // The reopened windows bottom to top, and the one that was active.
        QList<QPointer<QMdiSubWindow>> stack;
        QPointer<QMdiSubWindow> active;
        while (!m_stored.isEmpty()) {
            const TWindowStateRecord record = m_stored.takeFirst();
            const QRect rect = WindowStateRecords::sanitized(record.rect);
            if (QCoreApplication::instance() && api) {
                api->MAPI_lock(false);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                if (!guard)
                    return result;
                api->MAPI_lock(true);
            }
            // A file's records are outside input: a dialog is never run from one.
            if (!isDialogKey(record.key)) {
                QPointer<QObject> window =
                    m_server.open_any_editor(record.key, &rect, CUserInterfaceServer::kReopenModifier);
                if (!guard)
                    return result;
                if (auto* extension = dynamic_cast<IPersistPrivateData*>(window.data()))
                    extension->ppd_load(&record.state);
                // A window saved minimised comes back minimised; a maximised one comes back at its
                // rectangle, which the workspace fits.
                auto* widget = qobject_cast<QWidget*>(window.data());
                if (auto* sub = widget ? qobject_cast<QMdiSubWindow*>(widget->parentWidget()) : nullptr) {
                    if (record.windowState & Qt::WindowMinimized)
                        sub->showMinimized();
                    stack.append(sub);
                    if (record.windowState & Qt::WindowActive)
                        active = sub;
                }
                if (window && QCoreApplication::instance() && api) {
                    api->MAPI_lock(false);
                    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                    if (!guard)
                        return result;
                    api->MAPI_lock(true);
                }
            }
            result = true;
        }
        if (wasEmpty)
            m_server.open_any_editor(WindowStateRecords::key(0, QUuid()), nullptr, 0);
        if (!guard)
            return result;
        m_server.dropHeldEditors();
        m_server.destroyHiddenWindows();
        if (!guard)
            return result;
        // The default editors are fitted into the workspace; listed windows stay where the list
        // puts them unless a user could not take hold of them there.
        if (auto* area = qobject_cast<EditorMdiArea*>(m_server.workspace())) {
            if (wasEmpty)
                area->fitSubWindows();
            else
                area->fitSubWindowsOutOfReach();
        }
        // Minimising and opening move windows up and down: the saved stacking order and active
        // window are put back last.
        for (const QPointer<QMdiSubWindow>& sub : stack)
            if (sub)
                sub->raise();
        auto* area = qobject_cast<EditorMdiArea*>(m_server.workspace());
        if (area)
            area->noteOnTopOrder();
        if (active && m_server.workspace())
            m_server.workspace()->setActiveSubWindow(active);
    }
    m_restoring = false;
    if (locked)
        api->MAPI_lock(false);
    m_pendingReopen.storeRelease(0);
    if (CompIMPInitialise* component = m_server.component())
        component->doNotifyAboutUIEvent(IGenericEditorPluginInterface::kUiEventWindowsReopened);
    return result;
}
