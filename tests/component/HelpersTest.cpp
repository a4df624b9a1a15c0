/*
 * Exercises four small helpers: the interlocked add, the GUID conversions, creation of objects
 * through a factory table, and the observer that cancels modal dialogs. For creation, a registered
 * factory function builds an Instance whose behaviour is set by the global gProbe, and the same
 * global records what happened to it. Since gProbe outlives the single tests, it has to be reset
 * before each creation test.
 */
#include "CreateIUnknown.h"
#include "Interlocked.h"
#include "KGuidConversion.h"
#include "QtTestApp.h"
#include "TModalDialogObserver.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace {

const K_GUID kType(0x0958ECA1, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
const K_GUID kFactory(0xA1000000, 0x0001, 0x0002, 1, 2, 3, 4, 5, 6, 7, 8);

// How the created instance answers the initialisation interface.
enum class InitKind { None, NullInterface, Refuses, Accepts };

// Carries instructions to the instance in kind and observations back in the other fields. It is
// global because the factory function receives only a GUID and has no other way to reach the test.
struct Probe {
    InitKind kind = InitKind::None;
    int live = 0;
    int initCalls = 0;
    K_GUID seenFactory;
    K_GUID seenType;
};
Probe gProbe;

class Instance : public IInstanceInitialize {
public:
    Instance() { ++gProbe.live; }
    HRESULT QueryInterface(const K_GUID& iid, void** out) override {
        // Two ways of not delivering the interface are told apart here: an honest refusal leaves
        // the object usable without initialisation, while success with a null pointer makes the
        // creation fail.
        if (iid == IInstanceInitialize::iid()) {
            if (gProbe.kind == InitKind::None) {
                *out = nullptr;
                return kE_NOINTERFACE;
            }
            if (gProbe.kind == InitKind::NullInterface) {
                *out = nullptr;
                return kS_OK;
            }
            // The caller owns the reference that goes with the interface. A creator that forgot to
            // release it would leave the count at 2, which the parameterised test detects.
            AddRef();
            *out = static_cast<IInstanceInitialize*>(this);
            return kS_OK;
        }
        *out = nullptr;
        return kE_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return static_cast<std::uint32_t>(InterlockedAdd(&m_count, 1)); }
    std::uint32_t Release() override {
        // InterlockedAdd answers the value after the add. It is kept in a local because m_count no
        // longer exists once the object has deleted itself.
        const std::int32_t count = InterlockedAdd(&m_count, -1);
        if (count == 0)
            delete this;
        return static_cast<std::uint32_t>(count);
    }
    HRESULT initializeInstance(const K_GUID& factoryId, const K_GUID& typeId) override {
        ++gProbe.initCalls;
        gProbe.seenFactory = factoryId;
        gProbe.seenType = typeId;
        return gProbe.kind == InitKind::Refuses ? kE_FAIL : kS_OK;
    }
    std::int32_t count() const { return m_count; }

private:
    // Being private, it can be reached only through Release(), so live falls only when the last
    // reference is gone.
    ~Instance() override { --gProbe.live; }
    // Starts at 1: the new object already carries the reference of whoever created it.
    std::int32_t m_count = 1;
};

IUnknown* makeInstance(const K_GUID&) {
    return new Instance;
}
IUnknown* makeNothing(const K_GUID&) {
    return nullptr;
}

TEST(InterfaceHelpers, ExchangeAddAnswersTheValueBeforeTheAdd) {
    std::int32_t count = 1;
    EXPECT_EQ(InterlockedExchangeAdd(&count, -1), 1);
    EXPECT_EQ(count, 0);
}

TEST(InterfaceHelpers, GuidFieldsAreStoredInTextualOrder) {
    // The two literals join to 32 digits, that is 16 bytes. The first field 0x0958ECA1 has to
    // appear as 09 58 EC A1, most significant byte first, whatever the byte order of the machine.
    const QByteArray expected = QByteArray::fromHex("0958ECA16709426796963"
                                                    "3D56FEC4F6A");
    EXPECT_EQ(kGuidBytes(kType), expected);
    EXPECT_EQ(toQUuid(kType), QUuid("{0958ECA1-6709-4267-9696-33D56FEC4F6A}"));
}

struct CreateCase {
    InitKind kind;
    bool created;
    int initCalls;
};

class CreateIUnknownTest : public ::testing::TestWithParam<CreateCase> {
protected:
    void SetUp() override { gProbe = Probe(); }
    // Lives as long as the fixture object, which is new for each case. The pair is therefore gone
    // again afterwards, as the table test below requires with its first lookup.
    TFactoryRegistration mRegistration{kFactory, kType, &makeInstance};
};

TEST_P(CreateIUnknownTest, InitialisationDecidesWhetherTheInstanceIsKept) {
    gProbe.kind = GetParam().kind;
    IUnknown* object = CreateIUnknown(kType, kFactory);
    EXPECT_EQ(object != nullptr, GetParam().created);
    EXPECT_EQ(gProbe.initCalls, GetParam().initCalls);
    // CreateIUnknown takes the type first and the factory second, but initializeInstance gets them
    // the other way round. Two different GUIDs make a swap visible.
    if (GetParam().initCalls) {
        EXPECT_EQ(gProbe.seenFactory, kFactory);
        EXPECT_EQ(gProbe.seenType, kType);
    }
    if (object) {
        // The interface reference is given back: only the creation's reference remains.
        EXPECT_EQ(static_cast<Instance*>(object)->count(), 1);
        object->Release();
    }
    // Holds for the failed kinds too: an instance that is not handed out must have been released
    // by the creation itself.
    EXPECT_EQ(gProbe.live, 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CreateIUnknownTest,
                         ::testing::Values(CreateCase{InitKind::None, true, 0},
                                           CreateCase{InitKind::NullInterface, false, 0},
                                           CreateCase{InitKind::Refuses, false, 1},
                                           CreateCase{InitKind::Accepts, true, 1}));

TEST(CreateIUnknownTable, UnknownPairsAndEmptyFactoriesGiveNull) {
    gProbe = Probe();
    const K_GUID otherType(0xB2000000, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(CreateIUnknown(kType, kFactory), nullptr);
    {
        TFactoryRegistration registration(kFactory, kType, &makeInstance);
        // The second entry is turned down and the first stays: makeNothing does not replace
        // makeInstance.
        EXPECT_FALSE(FactoryTable::registerFactory(kFactory, kType, &makeNothing)) << "pair entered twice";
        EXPECT_EQ(CreateIUnknown(otherType, kFactory), nullptr);
        // This pair is known, yet its factory builds nothing, so null here has another cause than
        // the failed lookup just before.
        TFactoryRegistration empty(kFactory, otherType, &makeNothing);
        EXPECT_EQ(CreateIUnknown(otherType, kFactory), nullptr);
    }
    EXPECT_EQ(CreateIUnknown(kType, kFactory), nullptr) << "registration ends with its object";
    EXPECT_EQ(gProbe.live, 0);
}

TEST(ModalDialogObserver, CancelsOnlyTheActiveNestedDialog) {
    testApp();
    TModalDialogObserver observer;
    EXPECT_FALSE(observer.moreProcessingNeeded());

    QDialog outer;
    outer.setModal(true);
    outer.show();
    // Declared after its parent and so destroyed before it. In the opposite order the parent would
    // try to delete a child that lives on the stack.
    QDialog inner(&outer);
    inner.setModal(true);
    inner.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &inner);
    EXPECT_TRUE(observer.moreProcessingNeeded());

    observer.cancelAllDialogs();
    EXPECT_TRUE(inner.isVisible()) << "the reject waits for the event loop";
    QCoreApplication::processEvents();
    EXPECT_FALSE(inner.isVisible());
    EXPECT_EQ(inner.result(), QDialog::Rejected);
    EXPECT_TRUE(outer.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &outer);

    // Despite its name, one call reaches only the active modal dialog, so every level of nesting
    // needs its own call and its own turn of the event loop.
    observer.cancelAllDialogs();
    QCoreApplication::processEvents();
    EXPECT_FALSE(outer.isVisible());
    EXPECT_FALSE(observer.moreProcessingNeeded());
    observer.cancelAllDialogs(); // nothing modal: nothing scheduled
    QCoreApplication::processEvents();
}

} // namespace
