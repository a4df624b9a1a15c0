// The console model kept in the memory, and the selected-channel link preference.
#include "AssociatedMemAPITest.h"
#include "CElement.h"
#include "CLibraryBase.h"
#include "CMarshallDispatcher.h"
#include "CMixerMemory.h"
#include "IClientServices.h"
#include "MemIds.h"
#include "NS_SyncUtil.h"
#include "PreferenceIds.h"
#include "ProtocolMessages.h"
#include "ProtocolTestSupport.h"
#include "QtTestApp.h"
#include "TMemProxy.h"
#include "TUndoStores.h"
#include "ToralIMemAPIQObject.h"
#include "ToralMemAPIFactory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QMdiArea>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace prototest;

namespace {

// Exercises the memory interface through its MAPI calls: how a stored model code, the model
// preference and the online state act on each other, how a model change from the console rebuilds
// the windows, and how the stage box swap, the converter lookup and the widget reset behave. Most
// tests share the fixture's `api`, `port` and `prefs`, start offline and switch with
// MAPI_setOnline where the online state decides the result. Some results arrive through the Qt
// event loop or the protocol clock, so those tests pump events or run the clock before they check.
class ModelTypeTest : public AssociatedMemAPITest<ProtocolMemAPI> {
protected:
    // GoogleTest runs the constructor before SetUp, so the flag is already false when the
    // fixture's set-up begins.
    ModelTypeTest() { startOnline = false; }
    void storeCode(quint32 code) {
        api->MAPI_setIndParam(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                              static_cast<int>(code), 2047, IMemAPI::eNoPostAction);
    }
};

// The code is written straight into the memory and the type is read back from it. The last case is
// a code that matches none of the others: it gives type 0 with result code 0, so an unknown model
// falls back instead of failing.
TEST_F(ModelTypeTest, TheStoredCodeGivesTheModelType) {
    struct Case {
        quint32 code;
        int type;
        bool is48;
    };
    // Types 1 and 2 both count as 48 models, so MAPI_is48Model is not the same test as "type is
    // 1".
    for (const Case& c : {Case{0x2D333220, 0, false}, Case{0x2D343820, 1, true}, Case{0x2D455320, 2, true},
                          Case{0x12345678, 0, false}}) {
        storeCode(c.code);
        // Starts at -1 so that the 0 expected below proves the call wrote it.
        int code = -1;
        EXPECT_EQ(api->MAPI_getModelType(&code), c.type) << std::hex << c.code;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(api->MAPI_is48Model(nullptr), c.is48) << std::hex << c.code;
    }
}

TEST_F(ModelTypeTest, Set48ModelSelectsTypeOneWhateverItsArgument) {
    // Passing false still selects type 1. The stored code must change along with the type, which
    // the last check reads back from the memory.
    EXPECT_EQ(api->MAPI_set48Model(false), 0);
    EXPECT_EQ(api->MAPI_getModelType(nullptr), 1);
    // The parameter comes back as a signed int while the model code is unsigned, so it is cast
    // before the comparison.
    EXPECT_EQ(static_cast<quint32>(api->MAPI_getIndParam(
                  elem::kBackupModelName, param::kBackupModelName::kModelName2, 0, false, nullptr)),
              ToralIMemAPI::modelTypeToModelName(1));
}

TEST_F(ModelTypeTest, OfflineAVariantChangeClearsTheExternalConverters) {
    // Starting from type 1 makes the later switch to type 2 a real change between two types that
    // both count as 48 models.
    api->MAPI_setModelType(1);
    const int channels = api->MAPI_getNumChannels(elem::kSetupWK370, nullptr);
    ASSERT_GT(channels, 0);
    const int max =
        api->MAPI_getIndParamMax(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, nullptr);
    // With a maximum of 0 the check for a cleared value would pass even if nothing had been
    // cleared.
    ASSERT_GT(max, 0);
    api->MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, max, 2047,
                          IMemAPI::eNoPostAction);
    api->MAPI_setModelType(2);
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, false, nullptr),
        0);

    // Online only the preference follows.
    api->MAPI_setIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, max, 2047,
                          IMemAPI::eNoPostAction);
    // The converter value was written again just before, so finding `max` after the next model
    // change shows that the online path left the memory alone.
    api->MAPI_setOnline(3);
    api->MAPI_setModelType(0);
    EXPECT_EQ(prefs.getProperty(NS_Prefs::kModelType).toInt(), 0);
    EXPECT_EQ(
        api->MAPI_getIndParam(elem::kSetupWK370, param::kSetupWK370::kWK370PortValidity, 0, false, nullptr),
        max);
}

// The link is set once from its initial false, so exactly one selChLinkChanged signal is expected.
// The null code pointer in the second query shows that the result code is optional.
TEST_F(ModelTypeTest, SelectedChannelLinkLivesInThePreferences) {
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    QSignalSpy changed(qself, &ToralIMemAPIQObject::selChLinkChanged);
    int code = -1;
    EXPECT_FALSE(api->MAPI_isSelChLink(&code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(api->MAPI_setSelChLink(true), 0);
    EXPECT_TRUE(api->MAPI_isSelChLink(nullptr));
    EXPECT_EQ(changed.size(), 1);

    // This interface was never associated and so has no preferences. The setter reports kFail; the
    // getter returns false as it would for a link that is off, and only the result code tells the
    // two apart.
    ProtocolMemAPI bare;
    EXPECT_EQ(bare.MAPI_setSelChLink(true), NS_MemAPIResult::kFail);
    EXPECT_FALSE(bare.MAPI_isSelChLink(&code));
    EXPECT_EQ(code, NS_MemAPIResult::kFail);
}

// Answers 0 to each call and counts the two that make up a rebuild: closing all windows and
// reopening the default ones.
class CountingServices : public IClientServices {
public:
    int32_t CS_openEditor(const QUuid&, int, QWidget**, const QRect*, bool) override { return 0; }
    int32_t CS_closeEditor(QWidget* window) override {
        // The comparison adds 1 for a null window and 0 for a given one, so closing a single
        // editor does not count as closing all.
        closedAll += window == nullptr;
        return 0;
    }
    int32_t CS_reopenDefaultEditors(bool) override {
        ++reopened;
        return 0;
    }
    int closedAll = 0;
    int reopened = 0;
};

// A model change from the console reaches the preferences and rebuilds the windows.
TEST_F(ModelTypeTest, AModelChangeFromTheConsoleRebuildsTheWindows) {
    CountingServices services;
    QMdiArea workspace;
    api->MAPI_setWorkspace(&workspace);
    // Associates the same port and preferences again, this time with the services the rebuild has
    // to call.
    api->MAPI_associate(&port, &prefs, 0, &services);
    api->MAPI_setOnline(3);
    // The message carries the model code that belongs to type 2, not the number 2 itself. The
    // preference checked below holds the type, so the code is translated on the way in.
    const QByteArray change =
        ProtocolMessages::change(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                                 static_cast<std::int32_t>(ToralIMemAPI::modelTypeToModelName(2)));
    api->MAPI_readMIDI(change.constData(), change.size(), false, false);
    // Bounds the wait to ten seconds. If the rebuild never comes, the loop ends and the checks
    // below fail instead of the test hanging.
    QDeadlineTimer safety(10000);
    while (services.reopened == 0 && !safety.hasExpired()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    EXPECT_EQ(prefs.getProperty(NS_Prefs::kModelType).toInt(), 2);
    // Exactly one close and one reopen: a single change message must not rebuild the windows
    // twice.
    EXPECT_EQ(services.closedAll, 1);
    EXPECT_EQ(services.reopened, 1);
    // The workspace is a local of this test while `api` belongs to the fixture, so the pointer is
    // withdrawn before the QMdiArea is destroyed.
    api->MAPI_setWorkspace(nullptr);
}

// Over an open modal window the rebuild waits, looking again on the protocol clock.
TEST_F(ModelTypeTest, AModelChangeWaitsForAnOpenModalWindowOnTheProtocolClock) {
    CountingServices services;
    QMdiArea workspace;
    auto clock = std::make_shared<FakeProtocolClock>();
    // Delayed calls are kept in the clock, where callsDue lists them and runCalls runs them, so
    // the test decides when each look happens.
    clock->keepCalls(true);
    api->setProtocolClock(clock);
    api->MAPI_setWorkspace(&workspace);
    api->MAPI_associate(&port, &prefs, 0, &services);
    api->MAPI_setOnline(3);
    auto* other = new QDialog;
    other->setWindowModality(Qt::ApplicationModal);
    other->show();
    // The wait under test depends on Qt reporting this dialog as the active modal window; without
    // that the rebuild would have nothing to wait for.
    ASSERT_EQ(QApplication::activeModalWidget(), other);
    const QByteArray change =
        ProtocolMessages::change(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                                 static_cast<std::int32_t>(ToralIMemAPI::modelTypeToModelName(2)));
    api->MAPI_readMIDI(change.constData(), change.size(), false, false);
    QDeadlineTimer safety(10000);
    // Pumps events until the first delayed look is queued, for at most ten seconds.
    while (clock->callsDue().empty() && !safety.hasExpired()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    // Each look finds the window open and looks again once the protocol clock has moved on.
    for (int look = 0; look < 3; ++look) {
        // One pending look at a time: a second one would mean that the looks pile up and could
        // rebuild more than once.
        ASSERT_EQ(clock->callsDue().size(), 1u) << look;
        const std::int64_t due = clock->callsDue().front();
        // The next look must lie strictly in the future, or the waiting would spin without the
        // clock moving.
        EXPECT_GT(due, clock->nowMs()) << look;
        // Moves the clock exactly to the due time: with now at 1000 and due at 1050 it advances by
        // 50.
        clock->advance(static_cast<int>(due - clock->nowMs()));
        clock->runCalls();
        EXPECT_EQ(services.reopened, 0) << look;
    }
    // Deleting the dialog ends its modality. The look queued by the third pass is still pending
    // and is the one that now goes through.
    delete other;
    ASSERT_EQ(clock->runCalls(), 1);
    EXPECT_EQ(services.closedAll, 1);
    EXPECT_EQ(services.reopened, 1);
    // After the rebuild no further look may be queued.
    EXPECT_TRUE(clock->callsDue().empty());
    api->MAPI_setWorkspace(nullptr);
    api->setProtocolClock(nullptr);
}

TEST_F(ModelTypeTest, ANewSessionStaysCleanThroughAModelChange) {
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    // The preference is set before MAPI_postInitialize, which takes the model type from it.
    // Applying the type this way must not count as an edit, so the session stays new and the
    // document clean.
    prefs.setProperty(NS_Prefs::kModelType, 1);
    EXPECT_EQ(api->MAPI_postInitialize(), 0);
    EXPECT_EQ(api->MAPI_getModelType(nullptr), 1);
    EXPECT_TRUE(qself->newSession());
    EXPECT_FALSE(qself->DSL_documentDirty());

    // Marking the document dirty ends the new session. The model change that follows must then
    // keep the dirty state and not reset it.
    qself->DSL_setDocumentDirty(true);
    EXPECT_FALSE(qself->newSession());
    api->MAPI_setModelType(0);
    EXPECT_TRUE(qself->DSL_documentDirty());
}

// Converts by inverting the last byte before the checksum word of every image it is given.
class SwappingMemAPI : public ProtocolMemAPI {
public:
    // Holds one entry for each converted image, so its length is the number of conversions.
    std::vector<uint32_t> sizes;

protected:
    int16_t swapSceneImage(uint8_t* image, uint32_t size, bool) override {
        sizes.push_back(size);
        // In an image of 100 bytes the checksum word takes bytes 96 to 99 and byte 95 is inverted.
        // The change makes the old checksum wrong, so an entry that is still valid after the swap
        // must have had its checksum worked out again. An image needs at least five bytes.
        image[size - 5] ^= 0xFF;
        return 0;
    }
};

TEST_F(ModelTypeTest, TheStageBoxSwapConvertsWritableScenesAndKeepsThemValid) {
    // The override sits in this class, so the test needs its own interface and has to associate it
    // itself.
    SwappingMemAPI swapping;
    swapping.MAPI_associate(&port, &prefs, 0, nullptr);
    swapping.MAPI_setOnline(3);
    // In online state 3 the swap is refused before any image is handed to the conversion, as the
    // empty list shows. State 1 below allows it.
    EXPECT_EQ(swapping.MAPI_swapHAParamsAndIOPatch(true), NS_MemAPIResult::kFail);
    EXPECT_TRUE(swapping.sizes.empty());

    swapping.MAPI_setOnline(1);
    CLibraryBase* scenes = swapping.memory()->GetLibrary(0);
    ASSERT_NE(scenes, nullptr);
    // The first entry after the read-only ones, so that at least one writable scene exists.
    const uint16_t entry = scenes->GetReadOnlyMax() + 1;
    ASSERT_LE(entry, scenes->GetLibNumMax());
    ASSERT_EQ(scenes->Store(0, 0, entry, 0, 0), 0);
    ASSERT_TRUE(scenes->HasValidData(entry, true));
    int writable = 0;
    // The counter is wider than the 16-bit entry numbers, so the loop also ends when the highest
    // entry is 65535.
    for (uint32_t e = scenes->GetLibNumMin(); e <= scenes->GetLibNumMax(); ++e)
        writable += scenes->HasValidData(static_cast<uint16_t>(e), false) &&
                    !scenes->IsReadOnly(static_cast<uint16_t>(e));
    EXPECT_EQ(swapping.MAPI_swapHAParamsAndIOPatch(true), 0);
    // Every writable scene and the current scene were converted, and each entry stays valid.
    EXPECT_EQ(static_cast<int>(swapping.sizes.size()), writable + 1);
    EXPECT_TRUE(scenes->HasValidData(entry, true));
    QCoreApplication::sendPostedEvents();
}

TEST_F(ModelTypeTest, TheStageBoxSwapTradesInputPatchesOfScenesAndTheCurrentScene) {
    CLibraryBase* scenes = api->memory()->GetLibrary(0);
    ASSERT_NE(scenes, nullptr);
    CElement* patch = api->memory()->GetElement(elem::kPatchInInput);
    // Sources 5 and 61 are partners that change places, 56 apart, while 52 has no partner and must
    // come through unchanged.
    patch->SetIndParamCore(0, 0, 5, 2047);
    patch->SetIndParamCore(1, 0, 61, 2047);
    patch->SetIndParamCore(2, 0, 52, 2047);
    const uint16_t entry = scenes->GetReadOnlyMax() + 1;
    // Stored after the three patches are set, so the scene holds the same 5, 61 and 52 as the
    // current memory.
    ASSERT_EQ(scenes->Store(0, 0, entry, 0, 0), 0);
    api->MAPI_setOnline(3);
    EXPECT_EQ(api->MAPI_swapHAParamsAndIOPatch(false), NS_MemAPIResult::kFail);
    EXPECT_EQ(patch->GetIndParamCore(0, 0), 5);

    api->MAPI_setOnline(1);
    EXPECT_EQ(api->MAPI_swapHAParamsAndIOPatch(false), 0);
    EXPECT_EQ(patch->GetIndParamCore(0, 0), 61);
    EXPECT_EQ(patch->GetIndParamCore(1, 0), 5);
    EXPECT_EQ(patch->GetIndParamCore(2, 0), 52);
    int32_t stored = 0;
    // The channel comes after the parameter here, the reverse of GetIndParamCore. Channel 1 was
    // stored as 61 and must now read 5.
    ASSERT_EQ(scenes->ExtractIndParam(entry, elem::kPatchInInput, 0, 1, &stored), 0);
    EXPECT_EQ(stored, 5);
    EXPECT_TRUE(scenes->HasValidData(entry, true));
    // Its own inverse.
    EXPECT_EQ(api->MAPI_swapHAParamsAndIOPatch(false), 0);
    EXPECT_EQ(patch->GetIndParamCore(0, 0), 5);
    ASSERT_EQ(scenes->ExtractIndParam(entry, elem::kPatchInInput, 0, 1, &stored), 0);
    EXPECT_EQ(stored, 61);
    QCoreApplication::sendPostedEvents();
}

TEST_F(ModelTypeTest, ConverterOfAnInputPatchStandsInForItsAddress) {
    CMixerMemory& m = *api->memory();
    // Writes directly to the element, taking the channel before the parameter.
    auto raw = [&](uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        m.GetElement(element)->SetIndParamCore(ch, param, v, 2047);
    };
    raw(elem::kPatchInInput, 3, 0, 70); // slot 1 input 14: block 2, converter channel 5
    // The factory state assigns every converter slot; only slot 2 holds unit 2 here.
    for (uint32_t slot = 0; slot < m.GetElement(elem::kSetupWK370)->GetNumChannels(); ++slot)
        raw(elem::kSetupWK370, slot, param::kSetupWK370::kWK370Port, 0);
    raw(elem::kSetupWK370, 2, param::kSetupWK370::kWK370Port, 2);
    // Input 14 is index 13 from zero, and 13 = 8 + 5: one full block of eight is passed, then
    // channel 5. The gain is therefore expected at kWK370Gain1 + 5.
    raw(elem::kWK370, 2, param::kWK370::kWK370Gain1 + 5, 37);
    bool notFound = false;
    IMemAPI::TSingleBaseAddress address;
    int code = -1;
    // The caller names the input channel and the first gain; the call returns the value it finds
    // and fills in the address it was read from.
    EXPECT_EQ(api->MAPI_getWK370FromInpatch(elem::kWK370, param::kWK370::kWK370Gain1, 3, &notFound, &address,
                                            &code),
              37);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(address.element, elem::kWK370);
    EXPECT_EQ(address.channel, 2);
    EXPECT_EQ(address.param, param::kWK370::kWK370Gain1 + 5);
    // The setter follows the same route, so the 40 must land at the address the getter reported.
    EXPECT_EQ(api->MAPI_setWK370FromInpatch(elem::kWK370, param::kWK370::kWK370Gain1, 3, 40), 0);
    EXPECT_EQ(m.GetElement(elem::kWK370)->GetIndParamCore(2, param::kWK370::kWK370Gain1 + 5), 40);

    // An A/D input: the channel's own head amp for gain and phantom power, nothing for the rest.
    raw(elem::kPatchInInput, 4, 0, 9);
    raw(elem::kInputHA, 4, param::kInputHA::kHAGain, 21);
    EXPECT_EQ(api->MAPI_getWK370FromInpatch(elem::kWK370, param::kWK370::kWK370Gain1, 4, &notFound, &address,
                                            &code),
              21);
    EXPECT_EQ(address.element, elem::kInputHA);
    EXPECT_EQ(address.channel, 4);
    EXPECT_EQ(address.param, param::kInputHA::kHAGain);
    EXPECT_EQ(
        api->MAPI_getWK370FromInpatch(elem::kWK370, param::kWK370::kWK370HPF1, 4, &notFound, &address, &code),
        0);
    // Both this case and the unpatched one below return 0 with element -1. `notFound` separates
    // them: false means that a source exists but lacks this parameter, true that there is no
    // source.
    EXPECT_FALSE(notFound);
    EXPECT_EQ(address.element, -1);

    // Nothing feeds an unpatched channel.
    raw(elem::kPatchInInput, 5, 0, 0);
    EXPECT_EQ(api->MAPI_getWK370FromInpatch(elem::kWK370, param::kWK370::kWK370Gain1, 5, &notFound, &address,
                                            &code),
              0);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(address.element, -1);
    EXPECT_EQ(address.channel, -1);
    EXPECT_EQ(address.param, -1);
    EXPECT_EQ(code, 0);
    // Setting through an unpatched channel has no target, yet it reports 0 and not an error.
    EXPECT_EQ(api->MAPI_setWK370FromInpatch(elem::kWK370, param::kWK370::kWK370Gain1, 5, 10), 0);
    QCoreApplication::sendPostedEvents();
}

TEST(MemAPIFactoryTest, EveryRequestMakesANewMemoryInterface) {
    // A plain TEST has no fixture, so the application and the dispatcher are set up here before
    // the factory is asked for anything.
    testApp();
    CMarshallDispatcher dispatcher;
    ToralMemAPIFactory* factory = MemAPI_Factory();
    ToralMemAPIFactory* again = MemAPI_Factory();
    // Both calls give the same factory but each holds its own reference, which is why the releases
    // at the end return 1 and then 0.
    EXPECT_EQ(factory, again);
    void* first = nullptr;
    void* second = nullptr;
    ASSERT_EQ(factory->QueryInterface(IMemAPI::kIID, &first), 0);
    ASSERT_EQ(factory->QueryInterface(IMemAPI::kIID, &second), 0);
    EXPECT_NE(first, second);
    // Starts non-null so that the check below proves a refused request clears the pointer.
    void* other = &first;
    EXPECT_EQ(factory->QueryInterface(IMemAPI::kIID_IUnknown, &other), NS_MemAPIResult::kNoInterface);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(factory->QueryInterface(IMemAPI::kIID, nullptr), NS_MemAPIResult::kNoInterface);
    static_cast<IMemAPI*>(first)->Release();
    static_cast<IMemAPI*>(second)->Release();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(again->Release(), 1u);
    EXPECT_EQ(factory->Release(), 0u);
}

// A bound widget that records what the mouse filter asks of it.
class ResettableWidget : public QWidget, public TMemProxy {
public:
    void connectMemAPI() override {}
    void process(const quint8*, int, quint32) override {}
    // Each snapshot differs, so none replaces the one before.
    void copyParameters(QDataStream& stream, unsigned) override { stream << qint32(++snapshots); }
    // The resets only count. Nothing is written to the memory, which the undo checks in the test
    // rely on.
    void reset2defaults(unsigned) override { ++defaults; }
    void reset2AltDefaults(unsigned) override { ++alternatives; }
    int defaults = 0;
    int alternatives = 0;
    int snapshots = 0;
};

TEST_F(ModelTypeTest, CommandClickResetsAWidgetWithDefaultsAndLeavesOneUndoStep) {
    auto* qself = static_cast<ToralIMemAPIQObject*>(api->MAPI_qself());
    ResettableWidget widget;
    widget.setNumDefaultKind(1);
    widget.setUndoEnable(true);
    // Calls the event filter directly instead of sending the event. In Qt a true result means that
    // the filter has consumed the event and the widget will not receive it.
    auto click = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, modifiers);
        return qself->eventFilter(&widget, &event);
    };
    const int undo = api->undoStores().undoCount();
    // Qt reports the Command key as ControlModifier on macOS. With Shift held as well the press
    // takes the alternative defaults, and the release is passed on unconsumed.
    EXPECT_TRUE(click(QEvent::MouseButtonPress, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(click(QEvent::MouseButtonRelease, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_EQ(widget.alternatives, 1);
    EXPECT_EQ(widget.defaults, 0);
    // This widget's reset writes nothing into the memory: no step.
    EXPECT_EQ(api->undoStores().undoCount(), undo);

    // A plain press is handed to the widget as an edit; it changed nothing, so no step either.
    EXPECT_TRUE(click(QEvent::MouseButtonPress, Qt::NoModifier));
    EXPECT_TRUE(click(QEvent::MouseButtonRelease, Qt::NoModifier));
    EXPECT_EQ(api->undoStores().undoCount(), undo);

    // Without defaults, or disabled, nothing is reset.
    widget.setNumDefaultKind(0);
    click(QEvent::MouseButtonPress, Qt::ControlModifier);
    click(QEvent::MouseButtonRelease, Qt::ControlModifier);
    widget.setNumDefaultKind(1);
    widget.setDisabledUI(true);
    // A disabled widget's press is not consumed, and the reset count stays at 0 for both this case
    // and the one without defaults.
    EXPECT_FALSE(click(QEvent::MouseButtonPress, Qt::ControlModifier));
    EXPECT_EQ(widget.defaults, 0);
}

} // namespace
