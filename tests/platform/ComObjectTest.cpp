/*
 * Tests reference counting and interface lookup of ComObject, mainly with one object aggregated in
 * another. AddRef, Release and QueryInterface called on Inner go to Outer, so a single count
 * decides the life of both, while the NonDelegating calls act on the object itself. Outer creates
 * Inner in its constructor and gives it up in its destructor. A factory id additionally ties an
 * object's lifetime to a count in PlugInRegistry.
 */
#include "ComObject.h"

#include <gtest/gtest.h>

namespace {

const K_GUID kOuterIid(0x11111111, 0x1111, 0x1111, 1, 1, 1, 1, 1, 1, 1, 1);
const K_GUID kInnerIid(0x22222222, 0x2222, 0x2222, 2, 2, 2, 2, 2, 2, 2, 2);
const K_GUID kFactory(0x33333333, 0x3333, 0x3333, 3, 3, 3, 3, 3, 3, 3, 3);

struct IInner : IUnknown {
    virtual int value() = 0;
};

class Inner : public ComObject<IInner> {
public:
    Inner(IUnknown* outer, bool* destroyed) : ComObject(outer, kInnerIid), m_destroyed(destroyed) {}
    ~Inner() override { *m_destroyed = true; }
    int value() override { return 42; }

private:
    // Belongs to the test, so it can still be read once the object is gone.
    bool* m_destroyed;
};

// An outer object that aggregates one inner object and answers its interface.
class Outer : public ComObject<IUnknown> {
public:
    explicit Outer(bool* innerDestroyed, std::optional<K_GUID> factory = std::nullopt)
        : ComObject(nullptr, kOuterIid, factory), m_inner(new Inner(this, innerDestroyed)) {}
    // A plain Release() would go back to the outer object, which is just being destroyed; this one
    // drops Inner's own reference and so deletes it.
    ~Outer() override { m_inner->NonDelegatingRelease(); }
    HRESULT NonDelegatingQueryInterface(const K_GUID& iid, void** out) override {
        const HRESULT r = ComObject::NonDelegatingQueryInterface(iid, out);
        // Inner is asked only for what the outer object does not answer itself, so IUnknown stays
        // the outer one. A null out ends here with the base's error.
        if (r == kS_OK || !out)
            return r;
        return m_inner->NonDelegatingQueryInterface(iid, out);
    }

private:
    Inner* m_inner;
};

} // namespace

TEST(ComObject, AggregatedObjectDelegatesToItsOuterObject) {
    bool innerDestroyed = false;
    auto* outer = new Outer(&innerDestroyed);
    void* out = nullptr;
    // The outer count is 1 after creation and 2 after this query. AddRef and Release take it to 3
    // and back, as do the IUnknown query and its Release; the last two releases give 1 and 0.
    ASSERT_EQ(outer->QueryInterface(kInnerIid, &out), kS_OK);
    auto* inner = static_cast<IInner*>(out);
    EXPECT_EQ(inner->value(), 42);
    // The reference taken by the query belongs to the outer object.
    EXPECT_EQ(inner->AddRef(), 3u);
    EXPECT_EQ(inner->Release(), 2u);
    // The inner object's QueryInterface reaches the outer object, which answers IUnknown with itself.
    void* unknown = nullptr;
    ASSERT_EQ(inner->QueryInterface(IID_IUnknown(), &unknown), kS_OK);
    EXPECT_EQ(unknown, static_cast<IUnknown*>(outer));
    static_cast<IUnknown*>(unknown)->Release();
    EXPECT_EQ(inner->Release(), 1u);
    EXPECT_FALSE(innerDestroyed);
    EXPECT_EQ(outer->Release(), 0u);
    EXPECT_TRUE(innerDestroyed);
}

TEST(ComObject, UnknownInterfaceGivesNullAndNoInterface) {
    bool innerDestroyed = false;
    auto* outer = new Outer(&innerDestroyed);
    // A start value other than null shows that the failed query clears the pointer.
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(outer->QueryInterface(kFactory, &out), kE_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(outer->QueryInterface(kInnerIid, nullptr), kE_POINTER);
    outer->Release();
}

TEST(ComObject, FactoryInstanceIsRegisteredForItsLifetime) {
    bool innerDestroyed = false;
    // The registry is shared by the whole process, so the test compares with the count found at
    // the start.
    const int before = PlugInRegistry::instanceCount(kFactory);
    auto* outer = new Outer(&innerDestroyed, kFactory);
    EXPECT_EQ(PlugInRegistry::instanceCount(kFactory), before + 1);
    outer->Release();
    EXPECT_EQ(PlugInRegistry::instanceCount(kFactory), before);
}
