// The program started as main starts it, offscreen over a virtual MIDI system with one console
// port each way, with test preferences and the desktop seam answered by the test.
#pragma once

#include "CForeignWindowWrapper.h"
#include "CUserInterfaceServer.h"
#include "ComponentFixture.h"
#include "EditorAddOns.h"
#include "EditorIPrefsQuery.h"
#include "EditorProgram.h"
#include "FakePlatformUi.h"
#include "IMemAPI.h"
#include "MemorySecretStore.h"
#include "PortOpenNotifier.h"
#include "QtTestApp.h"
#include "TDocuSaveLoad.h"

#include <QMenuBar>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace programtest {

using componenttest::EditorSpec;
using componenttest::MapPrefs;
using componenttest::TestAddOn;

class RecordingNotifier : public DW2Host::PortOpenNotifier {
public:
    void portsCannotBeOpened(QWidget*, const QString& report) override {
        reports.append(report);
        if (onReport)
            onReport();
    }
    QStringList reports;
    std::function<void()> onReport;
};

class ProgramFixture : public hosttest::HostFixture {
protected:
    void SetUp() override {
        testApp();
        QStandardPaths::setTestModeEnabled(true);
        HostFixture::SetUp();
        useSystem({{"K9RX", "K9RX Port1"}}, {{"K9RX", "K9RX Port1"}});
        ui.documents = documents.path();
        registerEditorAddOns();
    }
    void TearDown() override {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HostFixture::TearDown();
    }

    // Starts the program; with add-ons given, those fill the registry in place of the internal ones.
    void start(std::vector<TestAddOn*> addOns = {}, bool internal = true) {
        EditorProgram::Options options;
        options.createMidiClient = false;
        options.portNotifier = notifier;
        options.screenArea = screenArea;
        // The editor's own preferences, with secrets kept in memory instead of the keyring.
        options.component.makePreferences = [this] {
            prefs = new EditorIPrefsQuery(std::make_unique<MemorySecretStore>());
            return prefs;
        };
        if (!internal)
            options.component.fillRegistry = [addOns](AddOnArchiver& registry) {
                int i = 0;
                for (TestAddOn* addOn : addOns)
                    registry.appendAddOn(addOn, addOn->clsid(), QStringLiteral("Test%1").arg(++i));
            };
        program = std::make_unique<EditorProgram>(options);
        program->start();
    }

    CForeignWindowWrapper* window() const { return program->mainWindow(); }
    CUserInterfaceServer* server() const { return program->component()->server(); }
    IMemAPI* memAPI() const { return program->component()->memAPI(); }
    NS_Utilities::TDocuSaveLoad* document() const {
        return dynamic_cast<NS_Utilities::TDocuSaveLoad*>(memAPI()->MAPI_qself());
    }
    QStringList menuTitles() const {
        QStringList titles;
        for (QAction* action : window()->menuBar()->actions())
            titles << (action->menu() ? action->menu()->title() : QStringLiteral("<action>"));
        return titles;
    }
    QMenu* menu(const QString& title) const {
        for (QAction* action : window()->menuBar()->actions())
            if (action->menu() && action->menu()->title() == title)
                return action->menu();
        return nullptr;
    }
    QAction* entry(const QString& menuTitle, const QString& text) const {
        if (QMenu* m = menu(menuTitle))
            for (QAction* action : m->actions())
                if (action->text() == text)
                    return action;
        return nullptr;
    }

    QTemporaryDir documents;
    FakePlatformUi ui;
    ScopedPlatformUi seam{&ui};
    std::shared_ptr<RecordingNotifier> notifier = std::make_shared<RecordingNotifier>();
    std::unique_ptr<EditorProgram> program;
    QRect screenArea;             // the screen the main window may grow into; empty: the platform's
    IPrefsQuery* prefs = nullptr; // owned by the component
};

} // namespace programtest
