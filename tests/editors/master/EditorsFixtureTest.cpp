// The editors' fixture registers the program's add-ons a test names, in the program's order, and
// opens their windows through the window server.
#include "EditorsFixture.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "MasterIEditorExtensions.h"
#include "MemIds.h"
#include "MemoryGlobal.h"
#include "PreferenceIds.h"
#include "SendsOnFaderIEditorExtensions.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"
#include "WindowStateRecords.h"

#include <QBuffer>
#include <QMdiSubWindow>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using componenttest::EditorSpec;
using componenttest::TestAddOn;
using editorstest::EditorsFixture;

// These tests drive the real component through the shared fixture and check what its set-up
// promises. The first group starts a session with chosen add-ons, then looks at their order, their
// pointers in the fixture and the windows they open. The second group snapshots a session,
// disturbs it, sends it through the fixture's teardown and next start inside one test, and
// compares. Component, memory interface and window server exist only after start(), so each test
// calls it before it touches them.
class EditorsFixtureTest : public EditorsFixture {
protected:
    // Keeps the component's own module order, because the tests compare whole lists and so check
    // the order as well as the names.
    QStringList registeredNames() const {
        QStringList names;
        for (const TAddOnDescriptor* descriptor : component->modules())
            names.append(descriptor->name);
        return names;
    }
};

// A mark of what is still to be sent or shown is no part of the memory's image: the memory task
// clears such marks on its own thread whenever it gets to them, so an image taken before it has
// must equal one taken after.
TEST_F(EditorsFixtureTest, MarksStillToBeSentOrShownAreNoPartOfTheWholeImage) {
    Options options;
    options.addOns = QStringList{QStringLiteral("SendsOnFaderAddOn")};
    options.console = false;
    start(options);
    // The cast is to a reference: another implementation behind api would throw and fail the test
    // here rather than give a null pointer to work with.
    CMixerMemory* memory = dynamic_cast<ToralIMemAPI&>(*api).memory();
    ASSERT_NE(memory, nullptr);
    // Held around both images and the writes between them; the value and the marks are put back
    // before it is given up.
    api->MAPI_lock(true);
    const QByteArray before = editorstest::wholeMemoryImage(memory);
    CElement* fader = memory->GetElement(std::uint32_t(elem::kInputFader));
    ASSERT_NE(fader, nullptr);
    // Marks the parameter in all of the element's planes without touching its value. The image
    // must stay equal, which firstDifference reports as -1.
    fader->SetIndParamDirty(3, 0, fader->GetPlaneMask());
    EXPECT_EQ(editorstest::firstDifference(before, editorstest::wholeMemoryImage(memory)), -1);
    // The counter-check: a value one higher must show up in the image. Without it, an image that
    // left the fader out altogether would pass the check above.
    fader->SetIndParamCore(3, 0, fader->GetIndParamCore(3, 0) + 1, 0);
    EXPECT_NE(editorstest::firstDifference(before, editorstest::wholeMemoryImage(memory)), -1);
    fader->SetIndParamCore(3, 0, fader->GetIndParamCore(3, 0) - 1, 0);
    fader->SetIndParamDirty(3, 0, 0);
    api->MAPI_lock(false);
}

TEST_F(EditorsFixtureTest, OpensANamedAddOnsWindowAndLeavesTheOthersOut) {
    Options options;
    options.addOns = QStringList{QStringLiteral("SendsOnFaderAddOn")};
    // Not part of the registration: start() sets the model as its last step, after the windows and
    // the console are there.
    options.model = 2;
    start(options);
    EXPECT_EQ(registeredNames(),
              (QStringList{QStringLiteral("SendsOnFaderAddOn"), QStringLiteral("CodecAddOn")}));
    // The fixture looks each add-on up by name after registration, so one that was not named stays
    // null.
    EXPECT_EQ(master, nullptr);
    ASSERT_NE(sends, nullptr);
    EXPECT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr), 2);
    auto* window = openEditor<SendsOnFaderIEditorExtensions>(QStringLiteral("SendsOnFaderAddOn"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(window->EX_module(&module), 0);
    EXPECT_EQ(module, sends) << "the registered add-on made it";
    // Opened by name above and by class identifier here, with sub-identifier 1 both times: the
    // server must hand back the same widget.
    EXPECT_EQ(openEditor(SendsOnFaderAddOn::classId(), 1), window) << "a single window";
    // Opened by identifier on purpose: the overload that takes a name would itself record a
    // failure for an add-on that is not registered.
    EXPECT_EQ(openEditor(MasterAddOn::classId(), 1), nullptr) << "the Master is not registered";
}

TEST_F(EditorsFixtureTest, KeepsTheProgramsOrderWithTestAddOnsAfterIt) {
    Options options;
    // Named with SendsOnFader first, while the list expected below starts with Master: the order
    // of the request must not matter.
    options.addOns = QStringList{QStringLiteral("SendsOnFaderAddOn"), QStringLiteral("MasterAddOn"),
                                 QStringLiteral("AboutAddOn")};
    // Without the codec add-on the count below is the three named ones plus the test's own, 4 in
    // all.
    options.codec = false;
    auto* extra =
        new TestAddOn(QUuid(QStringLiteral("{0A000000-0000-0000-0000-0000000000B1}")), {EditorSpec{}});
    options.extra = {extra};
    start(options);
    const QStringList names = registeredNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.mid(0, 3),
              (QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn"),
                           QStringLiteral("AboutAddOn")}));
    EXPECT_EQ(classIdOf(QStringLiteral("AboutAddOn")),
              QUuid(QStringLiteral("{918AE6B7-0813-40F8-A182-1B9DA8F14BD8}")));
    EXPECT_NE(openEditor<MasterIEditorExtensions>(QStringLiteral("MasterAddOn"), MasterAddOn::kMasterWindow),
              nullptr);
    EXPECT_NE(openEditor(extra->clsid(), 1), nullptr);
}

TEST_F(EditorsFixtureTest, ANameTheProgramDoesNotHaveFailsTheTest) {
    Options options;
    options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("NoSuchAddOn")};
    // The macro passes only if start() reports exactly one non-fatal failure with this text. As
    // the failure is non-fatal, start() runs on to its end and the known add-ons can be checked
    // afterwards.
    EXPECT_NONFATAL_FAILURE(start(options), "NoSuchAddOn");
    EXPECT_NE(master, nullptr) << "the known ones are there";
    EXPECT_NONFATAL_FAILURE(openEditor(QStringLiteral("NoSuchAddOn")), "not registered");
}

// A session kept for the next test is reset to what a fresh start holds.
class EditorsSessionTest : public EditorsFixture {
protected:
    // Set in the constructor because SetUp() reads it before the test body runs.
    EditorsSessionTest() { keepSession = true; }

    // One snapshot of the things a test can change and a reset must bring back. A new kind of
    // state needs a field here, a reading in state() and a check in expectSame().
    struct State {
        QByteArray memory;
        QByteArray consoleMemory;
        QMap<int, QVariant> prefs;
        int windows = 0;
        quint32 online = 0;
        int undo = 0;
        int redo = 0;
        bool dirty = false;
        bool hasFile = false;
        QString name;
        bool newSession = false;
        int model = 0;
        bool link = false;
        QRect masterPlace;
        int storedWindows = 0;
        bool reloadPending = false;
        std::int64_t now = 0;
        std::size_t sleeps = 0;
        bool libraryDirty = false;
        QString folder;
        int device = 0;
        StdIMemAPI::Associations associations;
        bool dispatching = false;
    };
    // Null if api is of another class; state() uses the result unchecked, so call it only after a
    // start that succeeded.
    ToralIMemAPI* toral() const { return dynamic_cast<ToralIMemAPI*>(api); }
    State state() {
        State s;
        ToralIMemAPI* toral = this->toral();
        auto* document = dynamic_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
        s.memory = editorstest::wholeMemoryImage(toral->memory());
        // Empty without a console, so two sessions that both lack one compare as equal.
        s.consoleMemory = console ? editorstest::wholeMemoryImage(console->memory()) : QByteArray();
        s.prefs = prefs->values();
        s.windows = area->subWindowList().size();
        s.online = api->MAPI_online();
        s.undo = toral->undoStores().undoCount();
        s.redo = toral->undoStores().redoCount();
        s.dirty = document->DSL_documentDirty();
        s.hasFile = document->DSL_documentHasFile();
        s.name = document->DSL_documentName();
        s.newSession = document->newSession();
        IMemAPIxtnd* xtnd = api->MAPI_xtndInterface(nullptr);
        s.model = xtnd->MAPI_getModelType(nullptr);
        s.link = xtnd->MAPI_isSelChLink(nullptr);
        s.masterPlace =
            server->lastGeometry(WindowStateRecords::key(MasterAddOn::kMasterWindow, MasterAddOn::classId()));
        s.reloadPending = component->reloadPending();
        s.now = clock->nowMs();
        s.sleeps = clock->sleeps().size();
        // Library 3 is the one the reset test marks as changed.
        s.libraryDirty = api->MAPI_xtndInterface(nullptr)->MAPI_libFileDirty(3, nullptr);
        s.folder = document->DSL_getWorkingDirectry();
        s.device = toral->deviceNumber();
        s.associations = toral->associations();
        s.dispatching = CMarshallDispatcher::instance() != nullptr;
        return s;
    }
    // Most values are compared with the fresh snapshot. Open windows, undo and redo counts and the
    // dispatcher are held to fixed values instead, so a fresh start that was itself wrong there
    // could not hide a bad reset.
    void expectSame(const State& fresh, const State& reset) {
        EXPECT_EQ(editorstest::firstDifference(fresh.memory, reset.memory), -1)
            << "the editor's memory image";
        EXPECT_EQ(editorstest::firstDifference(fresh.consoleMemory, reset.consoleMemory), -1)
            << "the console's memory image";
        EXPECT_EQ(fresh.prefs, reset.prefs);
        EXPECT_EQ(reset.windows, 0);
        for (QMdiSubWindow* sub : area->subWindowList())
            ADD_FAILURE() << "open: " << sub->windowTitle().toStdString();
        EXPECT_EQ(fresh.online, reset.online);
        EXPECT_EQ(reset.undo, 0);
        EXPECT_EQ(reset.redo, 0);
        EXPECT_EQ(fresh.dirty, reset.dirty);
        EXPECT_EQ(fresh.hasFile, reset.hasFile);
        EXPECT_EQ(fresh.name.toStdString(), reset.name.toStdString());
        EXPECT_EQ(fresh.newSession, reset.newSession);
        EXPECT_EQ(fresh.model, reset.model);
        EXPECT_EQ(fresh.link, reset.link);
        EXPECT_EQ(fresh.masterPlace, reset.masterPlace);
        EXPECT_EQ(fresh.reloadPending, reset.reloadPending);
        EXPECT_EQ(fresh.now, reset.now);
        EXPECT_EQ(fresh.sleeps, reset.sleeps);
        EXPECT_EQ(fresh.libraryDirty, reset.libraryDirty);
        EXPECT_EQ(fresh.folder.toStdString(), reset.folder.toStdString());
        EXPECT_EQ(fresh.device, reset.device);
        EXPECT_EQ(fresh.associations, reset.associations);
        EXPECT_TRUE(reset.dispatching);
    }
};

// Works in three steps: snapshot the fresh session, disturb as much of it as possible and assert
// that key changes took hold, then restart and compare with the first snapshot.
TEST_F(EditorsSessionTest, AResetSessionHoldsWhatAFreshStartHolds) {
    Options options;
    start(options);
    const State fresh = state();
    CompIMPInitialise* const kept = component;

    // Everything a test may leave behind: online with the console, parameters in each area, a
    // stored scene and library entry, undo steps, preferences, model, link, windows and places.
    goOnline();
    constexpr short kLevel = param::kInputToMatrix::kMatrix6Level;
    // Posted to the console, unlike the fixture's set(), so that the console's memory changes too.
    // The wait below makes sure 700 has arrived before the test goes on.
    api->MAPI_setIndParam(elem::kInputToMatrix, kLevel, 2, 700, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
    ASSERT_TRUE(consoleHolds(elem::kInputToMatrix, kLevel, 2, 700));
    set(elem::kSetupMeterSetup, 0, 0, 1);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 5);
    QObject* scene = nullptr;
    ASSERT_EQ(api->MAPI_getLibInfo(0, 5, &scene, nullptr, false, 0), 0);
    scene->setProperty("lib_store", 0);
    // The size is asked first because the buffer must be allocated before the entry is read into
    // it; the same bytes are then written to entry 20.
    unsigned size = 0;
    ASSERT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_getLibDataSize(3, &size), 0);
    QByteArray entry(static_cast<int>(size), '\0');
    int produced = 0;
    ASSERT_EQ(api->MAPI_getLibData(false, 3, 0, 0, entry.data(), entry.size(), &produced), 0);
    ASSERT_EQ(api->MAPI_setLibData(3, 20, 0, entry.constData(), entry.size(), false), 0);
    api->MAPI_xtndInterface(nullptr)->MAPI_setLibFileDirty(3, true);
    // An extra key: a reset that only overwrote the fresh values would leave it behind.
    prefs->setProperty(9999, 1);
    // The reset must restore the preferences before it rebuilds the memory, or this 3 would end up
    // in the new device number.
    prefs->setProperty(NS_Prefs::kDeviceNumber, 3); // read as the memory is rebuilt
    auto* document = dynamic_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    document->DSL_setWorkingDirectry(settingsDir.path());
    (void)document->DSL_documentName();
    // Picks a model that differs from the fresh one: 2 becomes 1, and 0 or 1 becomes 2.
    api->MAPI_xtndInterface(nullptr)->MAPI_setModelType(fresh.model == 2 ? 1 : 2);
    api->MAPI_xtndInterface(nullptr)->MAPI_setSelChLink(!fresh.link);
    component->setDocumentDirty(true);
    component->setReloadPending(false);
    clock->sleepMs(25);
    api->MAPI_associateEditor(elem::kInputToMatrix, kLevel, 2, 0, MasterAddOn::classId(), 7);
    QWidget* master = open(MasterAddOn::classId(), MasterAddOn::kMasterWindow);
    ASSERT_NE(master, nullptr);
    ASSERT_NE(master->parentWidget(), nullptr);
    // The parent is moved because the editor sits inside a sub-window of the workspace. After
    // closing and reopening, the stored place differs and one window is left for the reset to
    // close.
    master->parentWidget()->move(123, 45);
    server->CS_closeEditor(master);
    QCoreApplication::processEvents();
    open(MasterAddOn::classId(), MasterAddOn::kMasterWindow);
    // After the model change, which empties the history.
    auto* step = new QBuffer;
    step->setData("step");
    api->MAPI_pushUndoObject(step);
    // Taken before the dispatcher is dropped. The assertions around it keep the final comparison
    // from passing merely because nothing had changed.
    const State used = state();
    ASSERT_NE(used.memory, fresh.memory);
    ASSERT_NE(used.folder, fresh.folder);
    ASSERT_NE(used.associations, fresh.associations);
    dispatcher.reset(); // as a test of a bare program does
    ASSERT_NE(used.masterPlace, fresh.masterPlace);
    ASSERT_EQ(used.undo, 1);
    ASSERT_EQ(used.windows, 1);

    // The session is kept only if nothing has failed so far; after an earlier failure the restart
    // would build a new component.
    restartKeptSession(options);
    EXPECT_EQ(component, kept) << "the session is kept";
    expectSame(fresh, state());
}

TEST_F(EditorsSessionTest, OnlyTheSameOptionsGetTheKeptSession) {
    // The main window is kept with the session: a mark on it tells a kept session from a new one.
    const auto kept = [this] { return window->property("kept").toBool(); };
    Options options;
    start(options);
    window->setProperty("kept", true);
    restartKeptSession(options);
    EXPECT_TRUE(kept());
    // The model is not part of the key. Both sets of options give
    // "MasterAddOn,SendsOnFaderAddOn|1|1", so the session is reused and the model is applied after
    // the reset.
    Options model = options;
    model.model = 1;
    restartKeptSession(model);
    EXPECT_TRUE(kept()) << "the model is set on the kept one";
    EXPECT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr), 1);

    // Here the key becomes "MasterAddOn|1|1", so start() takes the kept session down and begins
    // from nothing.
    Options other;
    other.addOns = QStringList{QStringLiteral("MasterAddOn")};
    restartKeptSession(other);
    EXPECT_FALSE(kept());
    EXPECT_EQ(sends, nullptr);
    // The replacement must be keepable in its turn, so it gets a mark of its own.
    window->setProperty("kept", true);
    restartKeptSession(other);
    EXPECT_TRUE(kept());

    // Same key as the kept session, yet it must not be reused. This comes last because a session
    // started with fresh is not kept, and restartKeptSession() asserts that the current one is.
    Options fresh = other;
    fresh.fresh = true;
    restartKeptSession(fresh);
    EXPECT_FALSE(kept()) << "asked for a fresh one";
    EXPECT_NE(openEditor(MasterAddOn::classId(), MasterAddOn::kMasterWindow), nullptr);
}

} // namespace
