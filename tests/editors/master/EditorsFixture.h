// The real component and memory interface over the virtual MIDI backend, with the program's own
// add-ons that a test names (the Master and Sends On Fader unless it names others), optionally the
// codec add-on and test add-ons; a main window with the workspace; and a simulated console on the
// selected port pair.
//
//     start(Options{{"SendsOnFaderAddOn"}});
//     auto* w = openEditor<SendsOnFaderIEditorExtensions>("SendsOnFaderAddOn", 1);
//
// An editor subsystem's add-on is there once the program registers it (src/app/EditorAddOns.cpp).
#pragma once

#include "CMarshallDispatcher.h"
#include "CUserInterfaceServer.h"
#include "ComponentFixture.h"
#include "EditorMdiArea.h"
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "InputPatchAddOn.h"
#include "KGuidConversion.h"
#include "LayerAddOn.h"
#include "MasterAddOn.h"
#include "MasterStereoAddOn.h"
#include "MemIds.h"
#include "OutputPortAddOn.h"
#include "PatchAddOn.h"
#include "RealAddOns.h"
#include "SendsOnFaderAddOn.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"
#include "selectedChannelAddOn.h"

#include <QDir>
#include <QMainWindow>
#include <QMenuBar>

#include <memory>

namespace editorstest {

using componenttest::waitUntil;

class EditorsFixture : public componenttest::ComponentFixture {
protected:
    struct Options {
        // The program's add-ons by class name (as in the add-on table), registered in its order.
        QStringList addOns{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn")};
        bool codec = true; // the codec add-on as well
        bool console = true;
        std::vector<componenttest::TestAddOn*> extra; // after the program's add-ons
        int model = -1;                               // a console model (0, 1, 2); -1 keeps the default
    };

    void start(Options options) {
        ASSERT_FALSE(QDir(QStringLiteral(":/img")).isEmpty()) << "the image strips are not linked in";
        // Marshalled calls (observer alerts from other threads, coalesced refreshes) need it.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        CompIMPInitialise::Options componentOptions;
        componentOptions.makePreferences = [this] {
            prefs = new componenttest::MapPrefs;
            return prefs;
        };
        QStringList names = options.addOns;
        if (options.codec && !names.contains(QStringLiteral("CodecAddOn")))
            names.append(QStringLiteral("CodecAddOn"));
        QStringList unknown;
        componentOptions.fillRegistry = [&unknown, names, options](AddOnArchiver& registry) {
            unknown = appendRealAddOns(registry, names);
            for (componenttest::TestAddOn* addOn : options.extra)
                registry.appendAddOn(addOn, addOn->clsid());
        };
        component = new CompIMPInitialise(nullptr, componentOptions);
        EXPECT_TRUE(unknown.isEmpty())
            << "not add-ons of the program: " << unknown.join(QLatin1Char(' ')).toStdString();
        master = addOn<MasterAddOn>(QStringLiteral("MasterAddOn"));
        sends = addOn<SendsOnFaderAddOn>(QStringLiteral("SendsOnFaderAddOn"));
        patchAddOn = addOn<PatchAddOn>(QStringLiteral("PatchAddOn"));
        inputPatchAddOn = addOn<InputPatchAddOn>(QStringLiteral("InputPatchAddOn"));
        outputPort = addOn<OutputPortAddOn>(QStringLiteral("OutputPortAddOn"));
        selChannel = addOn<selectedChannelAddOn>(QStringLiteral("selectedChannelAddOn"));
        layer = addOn<LayerAddOn>(QStringLiteral("LayerAddOn"));
        masterStereo = addOn<MasterStereoAddOn>(QStringLiteral("MasterStereoAddOn"));
        ASSERT_EQ(connect(), 0);
        api = component->memAPI();
        window = std::make_unique<QMainWindow>();
        window->resize(1000, 700);
        area = static_cast<EditorMdiArea*>(component->workspace(window.get()));
        window->setCentralWidget(area);
        server = component->server();
        server->UI_assignContext(window->menuBar(), area);
        server->UI_setupDefaultMenus();
        window->show();
        QCoreApplication::processEvents();
        if (options.console) {
            TInputOutput_Editor* port = component->inputOutput(0);
            const QUuid pair[2] = {port->plugs(false).firstKey(), port->plugs(true).firstKey()};
            port->selectPorts(pair, 0);
            console =
                std::make_unique<k9::console::SimulatedConsole>(system->source(0), system->destination(0));
            // The selection and the sends-on-fader keys travel only while the selection is linked.
            api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
        }
        if (options.model >= 0)
            api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(options.model);
    }

    void TearDown() override {
        // Alerts still marshalled reach their proxies before the windows go.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        if (server)
            server->CS_closeEditor(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (area) {
            area->setParent(nullptr);
            delete area;
        }
        window.reset();
        console.reset();
        ComponentFixture::TearDown();
        dispatcher.reset();
    }

    // Online with the console, once the initial requests have been answered and handled.
    // The console's model is the last answer to come in, and a model other than the editor's closes
    // every window: a window opened before it is in may be gone a moment later on a busy machine.
    void goOnline() {
        api->MAPI_setOnline(3);
        if (console) {
            console->waitUntilIdle();
            if (!console->silent()) {
                constexpr short kModel = elem::kBackupModelName;
                waitUntil(
                    [&] { return get(kModel, 1, 0) == console->value(kModel, 1, 0) && console->quiet(); });
            }
        }
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A registered add-on by class name, as its own class; null when it is not registered as one.
    template <class AddOn = IGenericEditorPluginInterface> AddOn* addOn(const QString& name) const {
        for (const TAddOnDescriptor* descriptor : component->modules())
            if (descriptor->name == name)
                return dynamic_cast<AddOn*>(descriptor->addOn);
        return nullptr;
    }
    // The class identifier a registered add-on's editors open by; null when it is not registered.
    QUuid classIdOf(const QString& name) const {
        for (const TAddOnDescriptor* descriptor : component->modules())
            if (descriptor->name == name)
                return descriptor->clsid;
        return QUuid();
    }

    // Opens an editor window through the window server, as a menu entry does, and lets it settle;
    // the editor widget as Window, or null.
    template <class Window = QWidget> Window* openEditor(const QUuid& clsid, int subId = 1) {
        QWidget* editor = open(clsid, subId);
        QCoreApplication::processEvents();
        return dynamic_cast<Window*>(editor);
    }
    template <class Window = QWidget> Window* openEditor(const QString& addOnName, int subId = 1) {
        const QUuid clsid = classIdOf(addOnName);
        EXPECT_FALSE(clsid.isNull()) << addOnName.toStdString() << " is not registered";
        return clsid.isNull() ? nullptr : openEditor<Window>(clsid, subId);
    }
    QWidget* open(const QUuid& clsid, int subId) {
        QWidget* editor = nullptr;
        server->CS_openEditor(clsid, subId, &editor, nullptr, true);
        return editor;
    }

    void set(short element, short param, short channel, int value) {
        api->MAPI_setIndParam(element, param, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::eNoPostAction);
    }
    int get(short element, short param, short channel) {
        return api->MAPI_getIndParam(element, param, channel, false, nullptr);
    }

    // The console's copy of a parameter reaches value before the safety deadline.
    bool consoleHolds(int element, int param, int channel, int value) {
        return waitUntil([&] { return console->value(element, param, channel) == value; });
    }

    std::unique_ptr<CMarshallDispatcher> dispatcher;
    FakePlatformUi ui;
    ScopedPlatformUi scopedUi{&ui};
    IMemAPI* api = nullptr;
    MasterAddOn* master = nullptr;
    SendsOnFaderAddOn* sends = nullptr;
    PatchAddOn* patchAddOn = nullptr;
    InputPatchAddOn* inputPatchAddOn = nullptr;
    OutputPortAddOn* outputPort = nullptr;
    selectedChannelAddOn* selChannel = nullptr;
    LayerAddOn* layer = nullptr;
    MasterStereoAddOn* masterStereo = nullptr;
    std::unique_ptr<QMainWindow> window;
    EditorMdiArea* area = nullptr;
    CUserInterfaceServer* server = nullptr;
    std::unique_ptr<k9::console::SimulatedConsole> console;
};

} // namespace editorstest
