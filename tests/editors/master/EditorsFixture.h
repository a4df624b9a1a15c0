// The real component and memory interface over the virtual MIDI backend, with the Master and Sends
// On Fader add-ons, optionally the codec add-on and test add-ons; a main window with the workspace;
// and a simulated console on the selected port pair.
#pragma once

#include "CMarshallDispatcher.h"
#include "CUserInterfaceServer.h"
#include "CodecAddOn.h"
#include "ComponentFixture.h"
#include "EditorMdiArea.h"
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "MasterAddOn.h"
#include "MemIds.h"
#include "SendsOnFaderAddOn.h"
#include "SimulatedConsole.h"
#include "TInputOutput_Editor.h"

#include <QMainWindow>
#include <QMenuBar>

#include <memory>

namespace editorstest {

using componenttest::waitUntil;

class EditorsFixture : public componenttest::ComponentFixture {
protected:
    struct Options {
        bool codec = true;
        bool console = true;
        std::vector<componenttest::TestAddOn*> extra;
    };

    void start(Options options) {
        // Marshalled calls (observer alerts from other threads, coalesced refreshes) need it.
        if (!CMarshallDispatcher::instance())
            dispatcher = std::make_unique<CMarshallDispatcher>();
        CompIMPInitialise::Options componentOptions;
        componentOptions.makePreferences = [this] {
            prefs = new componenttest::MapPrefs;
            return prefs;
        };
        componentOptions.fillRegistry = [this, options](AddOnArchiver& registry) {
            master = new MasterAddOn;
            master->Init_MasterAddOn();
            registry.appendAddOn(master, MasterAddOn::classId(), QStringLiteral("MasterAddOn"));
            sends = new SendsOnFaderAddOn;
            sends->Init_SendsOnFaderAddOn();
            registry.appendAddOn(sends, SendsOnFaderAddOn::classId(), QStringLiteral("SendsOnFaderAddOn"));
            if (options.codec)
                registry.appendAddOn(NS_CodecAddOn::K_ADD_ON_FACTORY_IDENTIFIER(), toQUuid(CodecAddOn::guid),
                                     QStringLiteral("CodecAddOn"), AddOnRole::kService);
            for (componenttest::TestAddOn* addOn : options.extra)
                registry.appendAddOn(addOn, addOn->clsid());
        };
        component = new CompIMPInitialise(nullptr, componentOptions);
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
            console = std::make_unique<k9::console::SimulatedConsole>(system->source(0), system->destination(0));
            // The selection and the sends-on-fader keys travel only while the selection is linked.
            api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(true);
        }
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
    void goOnline() {
        api->MAPI_setOnline(3);
        if (console)
            console->waitUntilIdle();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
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
    std::unique_ptr<QMainWindow> window;
    EditorMdiArea* area = nullptr;
    CUserInterfaceServer* server = nullptr;
    std::unique_ptr<k9::console::SimulatedConsole> console;
};

} // namespace editorstest
