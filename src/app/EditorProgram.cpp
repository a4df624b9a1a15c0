#include "EditorProgram.h"

#include "CAppServer.h"
#include "CForeignWindowWrapper.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPEventFilter.h"
#include "ConsoleLook.h"
#include "EditorAddOns.h"
#include "EditorMdiArea.h"
#include "EventPusher.h"
#include "FontMap.h"
#include "IMemAPI.h"
#include "MIDIClient.h"
#include "MemAPIWidgetSide.h"
#include "MessageBoxPortOpenNotifier.h"
#include "PlatformUi.h"
#include "StartNotices.h"
#include "TVirtualMIDIPortAccessor.h"

#include <QApplication>
#include <QIcon>
#include <QMenuBar>
#include <QTextStream>

namespace {
const QString& midiClientName() {
    static const QString name = QStringLiteral("MIDI Client");
    return name;
}

void sayOnce(const QString& text) {
    QTextStream(stderr) << text << '\n';
}
} // namespace

EditorProgram::EditorProgram() : EditorProgram(Options()) {}

EditorProgram::EditorProgram(Options options) : m_options(std::move(options)) {}

EditorProgram::~EditorProgram() {
    shutdown();
}

const QString& EditorProgram::iconPath() {
    static const QString path = QStringLiteral(":/img/k9rx_app_icon.png");
    return path;
}

CForeignWindowWrapper* EditorProgram::mainWindow() const {
    return m_window.data();
}

void EditorProgram::start() {
    if (m_started)
        return;
    m_started = true;
    MemAPIWidgetSide::install();
    ConsoleLook::applyToApplication();
    // Set once for the application, so that the main window and every editor window show it.
    QIcon icon(iconPath());
    icon.addFile(QStringLiteral(":/img/k9rx_app_icon_16.png"), QSize(16, 16));
    QApplication::setWindowIcon(icon);

    m_server = CAppServer::Instance();
    if (m_options.createMidiClient)
        DW2Host::createMIDIClient(midiClientName(), sayOnce);

    const QPoint origin(0, 0);
    const QSize size(kStartWidth, kStartHeight);
    m_window = new CForeignWindowWrapper(0, &origin, &size);
    m_window->setGeometry(kStartX, kStartY, kStartWidth, kStartHeight);
    m_window->show();
    m_window->setWindowTitle(CForeignWindowWrapper::title());

    m_host = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
    m_host->AddRef();
    m_host->Release();
    openEveryPort();

    m_component = new CompIMPInitialise(m_host, m_options.component);
    void* output = nullptr;
    m_host->QueryInterface(DW2Host::IID_IMPAsyncOutput(), &output);
    auto* asyncOutput = static_cast<DW2Host::IMPAsyncOutput*>(output);
    std::uint32_t flags = 0;
    m_component->MPConnect(m_host, asyncOutput, DW2Host::kMPInitialiseDefault, 0, &flags);
    if (asyncOutput)
        asyncOutput->Release(); // the component keeps its own reference

    QWidget* workspace = m_component->workspace(m_window);
    m_window->setCentralWidget(workspace);
    // The windows opened at start-up make the main window grow to hold them where the screen has room.
    if (auto* area = qobject_cast<EditorMdiArea*>(workspace))
        area->setScreenArea(m_options.screenArea);
    m_window->setMemAPI(m_component->memAPI());
    CUserInterfaceServer* server = m_component->server();
    if (server)
        server->UI_assignContext(m_window->menuBar(), qobject_cast<QMdiArea*>(workspace));
    m_component->createUIElements(server);
    if (server)
        server->CS_reopenDefaultEditors(false);
    showStartNotices();
}

void EditorProgram::showStartNotices() {
    // Said on stderr as they came; shown once the main window stands, for a user who started the
    // program from the desktop.
    const QStringList notices = takeStartNotices();
    if (notices.isEmpty())
        return;
    PlatformUi::current().messageBox(QMessageBox::Warning, m_window, QString(),
                                     notices.join(QStringLiteral("\n\n")), QMessageBox::Ok, QMessageBox::Ok,
                                     QMessageBox::Ok);
}

void EditorProgram::openEveryPort() {
    m_host->AddRef();
    if (DW2Host::TMIDIPortAccessor* platform = m_host->portAccessor()) {
        m_ports = std::make_unique<DW2Host::TVirtualMIDIPortAccessor>(m_host, platform);
        m_host->setVirtualAccessor(m_ports.get());
        m_ports->setPortOpenNotifier(m_options.portNotifier
                                         ? m_options.portNotifier
                                         : std::make_shared<DW2Host::MessageBoxPortOpenNotifier>());
        QList<int> positions[2];
        for (int direction = 0; direction < 2; ++direction) {
            QList<QUuid> uuids;
            QStringList names;
            QList<int> selected;
            int thru = 0;
            m_ports->sysPortsInfo(direction, uuids, names, selected, thru);
            for (int i = 0; i < names.size(); ++i)
                positions[direction].append(i);
        }
        m_ports->updateSelectedPorts_Custom(nullptr, positions[0], positions[1], true, false, false, 0, 0);
    }
    m_host->Release();
}

int EditorProgram::exec() {
    if (m_window)
        m_window->show();
    return QApplication::exec();
}

void EditorProgram::stopEventDelivery() {
    CompIMPEventFilter* filter = m_component->eventFilter();
    if (!filter)
        return;
    filter->setEnable(false);
    if (EventPusher* pusher = filter->pusher()) {
        // Woken after the request, the pusher ends at once instead of after its safety wait.
        pusher->requestTermination();
        pusher->requestWakeup();
        pusher->wait();
    }
}

void EditorProgram::shutdown() {
    if (!m_started)
        return;
    m_started = false;
    // A window still open (the event loop did not run) goes without a question.
    delete m_window.data();
    if (m_component) {
        if (IMemAPI* api = m_component->memAPI())
            api->MAPI_closingDown(true);
        stopEventDelivery();
        m_component->MPDisconnect();
    }
    if (m_server)
        m_server->release();
    m_server = nullptr;
    // The host's last reference: its ports close and their threads end here.
    if (m_host)
        m_host->Release();
    m_host = nullptr;
    m_ports.reset();
    // Nothing holds the component any more: it goes before the application object does, so
    // that no call, observer or delivery of it runs after that.
    if (m_component)
        m_component->Destroy_CompIMPInitialise();
    m_component = nullptr;
    if (m_options.createMidiClient)
        DW2Host::m_client.reset();
}

int runEditorProgram(int argc, char* argv[]) {
    registerEditorAddOns();
    int code = 0;
    {
        QApplication app(argc, argv);
        FontMap::installSubstitutions();
        EditorProgram program;
        program.start();
        code = program.exec();
        program.shutdown();
    }
    return code;
}
