/*
 * Checks the plug-in object that hands out codecs: its interface queries, its reference counting,
 * its answers as a plug-in without editors, and its behaviour inside an outer object. A codec is
 * obtained through GP_queryInterface with the codec's id, whereas QueryInterface reaches only the
 * add-on's own interfaces. Objects start with one reference, and the tests check the value of each
 * Release, so a leaked or missing reference shows up at once.
 */
#include "CodecAddOn.h"
#include "KGuidConversion.h"
#include "KICodec.h"
#include "TGP_Information.h"

#include <gtest/gtest.h>

namespace {

const QUuid kCodecId("{A66A9A88-F9E5-4454-8930-CEB67809D75D}");

TEST(CodecAddOn, AnswersOnlyItsOwnInterfaces) {
    EXPECT_EQ(toQUuid(CodecAddOn::guid), QUuid("{A058913C-D9D0-499E-B2ED-F492B6D3AA85}"));
    IGenericEditorPluginInterface* addOn = NS_CodecAddOn::K_ADD_ON_FACTORY_IDENTIFIER();
    ASSERT_NE(addOn, nullptr);
    EXPECT_EQ(static_cast<CodecAddOn*>(addOn)->Init_CodecAddOn(), kS_OK);

    void* out = nullptr;
    EXPECT_EQ(addOn->QueryInterface(IID_IUnknown(), &out), kS_OK);
    EXPECT_NE(out, nullptr);
    EXPECT_EQ(addOn->QueryInterface(IGenericEditorPluginInterface::iid(), &out), kS_OK);
    EXPECT_EQ(out, addOn);
    EXPECT_EQ(addOn->QueryInterface(KICodec::guid, &out), kE_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    // The object began with one reference and the two successful queries added one each, making 3.
    // The refused query added none, so the releases answer 2, 1 and 0.
    EXPECT_EQ(addOn->Release(), 2u);
    EXPECT_EQ(addOn->Release(), 1u);
    EXPECT_EQ(addOn->Release(), 0u);
}

TEST(CodecAddOn, HasNoEditors) {
    CodecAddOn* addOn = new CodecAddOn;
    // Set to a value that neither success nor failure uses here, so that the checks prove the call
    // has written it. For the same reason it is set again before the calls in the loop.
    int result = -1;
    EXPECT_EQ(addOn->GP_initialize(nullptr, nullptr), kS_OK);
    EXPECT_EQ(addOn->GP_terminate(), kS_OK);
    EXPECT_EQ(addOn->GP_uiEvent(IGenericEditorPluginInterface::kUiEventWindowsReopened), kS_OK);
    // The count is the return value and the status comes through the pointer: 0 editors is a
    // success, not an error.
    EXPECT_EQ(addOn->GP_editorCount(&result), 0);
    EXPECT_EQ(result, kS_OK);
    for (int subId : {0, 1, 2}) {
        result = -1;
        EXPECT_EQ(addOn->GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        result = -1;
        EXPECT_EQ(addOn->GP_menuInformation(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
        result = -1;
        EXPECT_EQ(addOn->GP_create(subId, &result), nullptr);
        EXPECT_EQ(result, kE_FAIL);
    }
    EXPECT_EQ(addOn->GP_extension(nullptr, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    EXPECT_EQ(addOn->GP_selectSubId(nullptr, 1), kE_NOTIMPL);
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kE_FAIL);
    // A block made by newGPInformation is accepted, in contrast to the null pointer just before.
    EXPECT_EQ(addOn->GP_releaseInformation(newGPInformation(kCodecId)), kS_OK);
    EXPECT_EQ(addOn->Release(), 0u);
}

TEST(CodecAddOn, EveryRequestGetsANewCodec) {
    CodecAddOn* addOn = new CodecAddOn;
    // The add-on's own interface id finds nothing by this route, and neither does a null id.
    EXPECT_EQ(addOn->GP_queryInterface(QUuid("{A058913C-D9D0-499E-B2ED-F492B6D3AA85}")), nullptr);
    EXPECT_EQ(addOn->GP_queryInterface(QUuid()), nullptr);

    auto* first = static_cast<KICodec*>(addOn->GP_queryInterface(kCodecId));
    auto* second = static_cast<KICodec*>(addOn->GP_queryInterface(kCodecId));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    unsigned identifier = 0;
    EXPECT_EQ(first->cd_info(identifier), kS_OK);
    EXPECT_EQ(identifier, 0x56656E6Eu);
    // Each codec comes with exactly one reference of its own. Releasing one affects neither the
    // other codec nor the add-on, which still answers 0 for its own last release.
    EXPECT_EQ(first->Release(), 0u);
    EXPECT_EQ(second->Release(), 0u);
    EXPECT_EQ(addOn->Release(), 0u);
}

// An aggregated add-on hands QueryInterface and counting to its outer object.
class Outer : public IUnknown {
public:
    HRESULT QueryInterface(const K_GUID&, void** out) override {
        ++queries;
        *out = nullptr;
        return kE_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++count; }
    // Never deletes itself, because the test keeps the object on the stack.
    std::uint32_t Release() override { return --count; }
    int queries = 0;
    std::uint32_t count = 1;
};

TEST(CodecAddOn, AggregatedDelegatesToItsOuterObject) {
    Outer outer;
    CodecAddOn* addOn = new CodecAddOn(&outer);
    void* out = nullptr;
    // The same query succeeds on an add-on that stands alone. The refusal can only come from the
    // outer object, and the query counter confirms it.
    EXPECT_EQ(addOn->QueryInterface(IGenericEditorPluginInterface::iid(), &out), kE_NOINTERFACE);
    EXPECT_EQ(outer.queries, 1);
    EXPECT_EQ(addOn->AddRef(), 2u);
    EXPECT_EQ(addOn->Release(), 1u);
    // The numbers above were the outer object's count. The add-on's own count stayed at 1 all the
    // while, and only this call reaches it, so it must be used to end an aggregated add-on.
    EXPECT_EQ(addOn->NonDelegatingRelease(), 0u);
}

} // namespace
