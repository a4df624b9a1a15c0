#include "WindowShots.h"

#include "CPopup.h"
#include "CPopupItem.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "ComponentTestSupport.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MasterAddOn.h"
#include "MemIds.h"
#include "Screenshot.h"
#include "SendsOnFaderAddOn.h"
#include "TVirtualMIDIPortAccessor.h"
#include "VirtualMidiSystem.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

namespace K9WindowShots {

namespace {

using k9::platform::VirtualEndpointSpec;
using k9::platform::VirtualMidiSystem;

// An editor window to picture: its class identifier and sub-id. Each editor subsystem adds its own.
struct ListedEditor {
    const char* name;
    const char* clsid;
    int subId;
};
const ListedEditor kListedEditors[] = {
    {"master_window", "{2786BF57-952C-403C-ADDE-93E0F040CC0B}", 1},
    {"sends_on_fader_window", "{AA7DFCB9-3343-48CA-B790-9CB9F2E6DE5D}", 1},
    {nullptr, nullptr, 0}, // the end of the list
};

const QUuid kTestEditors("{0A000000-0000-0000-0000-000000000001}");

// The component on a host without ports, connected offline, in a main window of the program's size.
class Scene {
public:
    explicit Scene(std::vector<componenttest::TestAddOn*> addOns) {
        DW2Host::m_client = std::make_shared<VirtualMidiSystem>(std::vector<VirtualEndpointSpec>{},
                                                                std::vector<VirtualEndpointSpec>{});
        m_client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        // The editor's preferences without the keyring: nothing here keeps a password.
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        if (!addOns.empty())
            options.fillRegistry = [addOns](AddOnArchiver& registry) {
                for (componenttest::TestAddOn* addOn : addOns)
                    registry.appendAddOn(addOn, addOn->clsid());
            };
        m_component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        m_component->MPConnect(m_client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        m_window.setWindowTitle(QStringLiteral("K9RX V3"));
        m_window.setGeometry(20, 20, 1020, 700);
        m_area = static_cast<EditorMdiArea*>(m_component->workspace(&m_window));
        m_window.setCentralWidget(m_area);
        server()->UI_assignContext(m_window.menuBar(), m_area);
        server()->UI_setupDefaultMenus();
        m_window.show();
        QCoreApplication::processEvents();
    }
    ~Scene() {
        server()->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_area->setParent(nullptr);
        delete m_area;
        m_component->MPDisconnect();
        m_client->Release();
        m_component->Release();
        DW2Host::m_client.reset();
    }
    CUserInterfaceServer* server() const { return m_component->server(); }
    IMemAPI* memAPI() const { return m_component->memAPI(); }
    QMainWindow& window() { return m_window; }
    EditorMdiArea* area() const { return m_area; }

private:
    DW2Host::ClientIUnknown* m_client = nullptr;
    CompIMPInitialise* m_component = nullptr;
    QMainWindow m_window;
    EditorMdiArea* m_area = nullptr;
};

void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

Shot write(const QPixmap& picture, const QString& name) {
    const QDir folder(K9Screenshot::directory());
    QDir().mkpath(folder.absolutePath());
    const QString path = folder.absoluteFilePath(name + QStringLiteral(".png"));
    return Shot{name, picture.save(path, "PNG") ? path : QString(), picture.size()};
}

// Three test editors tiled in the workspace with the "&Windows" menu open over them.
Shot tiledWorkspace() {
    auto* addOn = new componenttest::TestAddOn(kTestEditors, {{}, {}, {}});
    Scene scene({addOn});
    for (int subId = 1; subId <= 3; ++subId) {
        QWidget* editor = nullptr;
        scene.server()->CS_openEditor(kTestEditors, subId, &editor, nullptr, true);
    }
    scene.server()->doTileWindows();
    settle();
    QMenu* menu = nullptr;
    scene.server()->CS_menuObjectFromID(CUserInterfaceServer::kWindowsMenuId, &menu);
    QPixmap picture = scene.window().grab();
    if (menu) {
        const QRect entry = scene.window().menuBar()->actionGeometry(menu->menuAction());
        menu->popup(scene.window().menuBar()->mapToGlobal(entry.bottomLeft()));
        settle();
        QPainter painter(&picture);
        painter.drawPixmap(scene.window().menuBar()->mapTo(&scene.window(), entry.bottomLeft()),
                           menu->grab());
        menu->hide();
    }
    return write(picture, QStringLiteral("workspace_tiled_windows_menu"));
}

// One listed editor, opened through the window server after a few parameter writes.
Shot listedEditor(const ListedEditor& listed) {
    Scene scene({});
    const unsigned flags = scene.memAPI()->MAPI_dirtyAllFlags(nullptr);
    for (int channel = 0; channel < 8; ++channel)
        scene.memAPI()->MAPI_setIndParam(elem::kInputFader, 0, static_cast<short>(channel),
                                         100 * channel + 123, flags, IMemAPI::eNoPostAction);
    QWidget* editor = nullptr;
    scene.server()->CS_openEditor(QUuid(QString::fromLatin1(listed.clsid)), listed.subId, &editor, nullptr,
                                  true);
    settle();
    if (!editor)
        return Shot{QString::fromLatin1(listed.name), QString(), QSize()};
    QWidget* frame = editor->parentWidget() ? editor->parentWidget() : editor;
    return write(frame->grab(), QString::fromLatin1(listed.name));
}

// The master window with its channel select key pressed: the grid of channel names over it.
Shot masterChannelSelectGrid() {
    const QString name = QStringLiteral("master_channel_select_grid");
    Scene scene({});
    QWidget* editor = nullptr;
    scene.server()->CS_openEditor(QUuid(QString::fromLatin1(kListedEditors[0].clsid)),
                                  kListedEditors[0].subId, &editor, nullptr, true);
    settle();
    auto* key = editor ? editor->findChild<CPopup*>(QStringLiteral("channelSelectPopup")) : nullptr;
    if (!key)
        return Shot{name, QString(), QSize()};
    QWidget* frame = editor->parentWidget() ? editor->parentWidget() : editor;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(key->mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(key, &press);
    settle();
    CPopupItem* grid = key->PopupItem();
    if (!grid)
        return Shot{name, QString(), QSize()};
    // The grid is a window of its own: compose it over the editor where it stands, with a margin.
    const QRect gridRect(grid->pos() - frame->mapToGlobal(QPoint(0, 0)), grid->size());
    const QRect all = QRect(QPoint(0, 0), frame->size()).united(gridRect).adjusted(0, 0, 12, 12);
    QPixmap picture(all.size());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawPixmap(-all.topLeft(), frame->grab());
    painter.drawPixmap(gridRect.topLeft() - all.topLeft(), grid->grab());
    painter.end();
    key->cancel();
    settle();
    return write(picture, name);
}

} // namespace

QVector<Shot> takeAll() {
    MasterAddOn::registerInternal();
    SendsOnFaderAddOn::registerInternal();
    QVector<Shot> shots;
    shots.append(tiledWorkspace());
    for (const ListedEditor& listed : kListedEditors)
        if (listed.name)
            shots.append(listedEditor(listed));
    shots.append(masterChannelSelectGrid());
    return shots;
}

} // namespace K9WindowShots
