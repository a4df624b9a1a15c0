// Bytes as the window-state stream of an editor file, read and reopened with test add-ons: no crash,
// no dialog run, at most 256 records, every reopened window within the checked bounds.
#include "AddOnArchiver.h"
#include "CAddOnBase.h"
#include "CUserInterfaceServer.h"
#include "ClientIUnknown.h"
#include "CompIMPInitialise.h"
#include "EditorIPrefsQuery.h"
#include "EditorMdiArea.h"
#include "IEditorExtensions.h"
#include "MIDIClient.h"
#include "MemAPIWidgetSide.h"
#include "TGP_Information.h"
#include "VirtualMidiSystem.h"
#include "WindowStateRecords.h"

#include <QApplication>
#include <QByteArray>
#include <QDataStream>
#include <QMainWindow>
#include <QMdiSubWindow>

#include <cstdint>
#include <cstdlib>

namespace {

// The editor file's stream version.
constexpr int kEditorFileStreamVersion = 6;
const QUuid kFuzzEditors("{0D000000-0000-0000-0000-000000000004}");
int g_created = 0;

class FuzzEditor : public QWidget, public IEditorExtensions {
public:
    explicit FuzzEditor(IGenericEditorPluginInterface* addOn, bool dialog)
        : m_addOn(addOn), m_dialog(dialog) {
        resize(120, 80);
    }
    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    HRESULT EX_postInitialize(IMemAPI*) override { return 0; }
    HRESULT EX_execute() override {
        if (m_dialog)
            std::abort(); // a file must never run a dialog
        return 0;
    }
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        *module = m_addOn;
        return 0;
    }

private:
    IGenericEditorPluginInterface* m_addOn;
    bool m_dialog;
};

// Sub-ids 1 and 2 are windows, 3 a dialog.
class FuzzAddOn : public CAddOnBase {
public:
    int GP_editorCount(int* result) override {
        if (result)
            *result = 0;
        return 3;
    }
    TGP_Information* GP_inforamtion(int subId, int* result) override {
        if (result)
            *result = 0;
        if (subId < 1 || subId > 3)
            return nullptr;
        TGP_Information* info = newGPInformation(kFuzzEditors);
        info->flags = static_cast<std::uint16_t>(subId == 3 ? 0x09 : 0x00);
        return info;
    }
    QWidget* GP_create(int subId, int*) override {
        ++g_created;
        return new FuzzEditor(this, subId == 3);
    }
};

struct World {
    World() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        MemAPIWidgetSide::install();
        DW2Host::m_client = std::make_shared<k9::platform::VirtualMidiSystem>(
            std::vector<k9::platform::VirtualEndpointSpec>{},
            std::vector<k9::platform::VirtualEndpointSpec>{});
        client = new DW2Host::ClientIUnknown(nullptr, IID_IUnknown(), false);
        CompIMPInitialise::Options options;
        // The editor's preferences without the keyring: nothing here keeps a password.
        options.makePreferences = [] { return new EditorIPrefsQuery; };
        options.fillRegistry = [](AddOnArchiver& registry) {
            registry.appendAddOn(new FuzzAddOn, kFuzzEditors);
        };
        component = new CompIMPInitialise(nullptr, options);
        std::uint32_t flags = 0;
        component->MPConnect(client, nullptr, DW2Host::kMPInitialiseDefault, 0, &flags);
        window = new QMainWindow;
        window->resize(800, 600);
        area = static_cast<EditorMdiArea*>(component->workspace(window));
        window->setCentralWidget(area);
        component->server()->UI_assignContext(nullptr, area);
        window->show();
        component->setReloadPending(false);
    }
    QApplication* app;
    DW2Host::ClientIUnknown* client;
    CompIMPInitialise* component;
    QMainWindow* window;
    EditorMdiArea* area;
};

World& world() {
    static World* w = new World;
    return *w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    World& w = world();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<int>(size));
    {
        QDataStream check(bytes);
        check.setVersion(kEditorFileStreamVersion);
        if (WindowStateRecords::read(check).size() > WindowStateRecords::kMaxRecords)
            std::abort();
    }
    QDataStream stream(bytes);
    stream.setVersion(kEditorFileStreamVersion);
    CUserInterfaceServer* server = w.component->server();
    server->CS_loadViaStream(stream);
    g_created = 0;
    server->UI_triggerSavedUILoading(false);
    if (g_created > WindowStateRecords::kMaxRecords + 3)
        std::abort();
    for (QMdiSubWindow* sub : w.area->subWindowList()) {
        const QWidget* editor = sub->widget();
        if (!editor)
            continue;
        if (std::abs(sub->x()) > WindowStateRecords::kMaxPosition ||
            std::abs(sub->y()) > WindowStateRecords::kMaxPosition ||
            editor->width() > WindowStateRecords::kMaxExtent ||
            editor->height() > WindowStateRecords::kMaxExtent)
            std::abort();
    }
    server->CS_closeEditor(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

// The font configuration library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
