/*
 * Checks the contract between an add-on and the code that hosts it, using a small add-on that
 * offers one editor. The host asks for the editor count, then for a description by sub-id, creates
 * the widget, and reaches the editor's extra calls through an extension looked up from that
 * widget. Each description has to be handed back for release, and the add-on itself lives by its
 * reference count. The remaining tests cover the defaults of the description record, its
 * fixed-size name field, and an add-on base that offers no editors.
 */
#include "CAddOnBase.h"
#include "IEditorExtensions.h"
#include "KGuidConversion.h"
#include "QtTestApp.h"
#include "TGP_Information.h"

#include <QKeySequence>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

namespace {

const QUuid kEditor("{2786BF57-952C-403C-ADDE-93E0F040CC0B}");

class Editor : public QWidget, public IEditorExtensions {
public:
    HRESULT ppd_save(QVariant* state) override {
        *state = QVariant(7);
        return kS_OK;
    }
    HRESULT ppd_load(const QVariant*) override { return kS_OK; }
    HRESULT EX_postInitialize(IMemAPI*) override { return kS_OK; }
    HRESULT EX_execute() override { return kS_OK; }
    // A null target fails before anything is written; otherwise the caller's pointer is cleared
    // first, so a failed call leaves no stale module behind.
    HRESULT EX_module(IGenericEditorPluginInterface** module) override {
        if (!module)
            return kE_FAIL;
        *module = nullptr;
        return kE_FAIL;
    }
};

// An add-on with one editor, as the window server sees it.
class OneEditorAddOn : public CAddOnBase {
public:
    // The flag is written from the destructor, so it must outlive the add-on.
    explicit OneEditorAddOn(bool* destroyed) : m_destroyed(destroyed) {}
    ~OneEditorAddOn() override { *m_destroyed = true; }
    int GP_editorCount(int* result) override {
        *result = 0;
        return 1;
    }
    // Sub-ids count from 1: with one editor, 1 is answered and 2 gives null with kE_FAIL.
    TGP_Information* GP_inforamtion(int subId, int* result) override {
        if (subId != 1) {
            *result = kE_FAIL;
            return nullptr;
        }
        *result = kS_OK;
        // Both strings end with this call while the test still reads menuPath afterwards, so the
        // record cannot simply keep these addresses.
        const QString title("Master");
        const QString path("Windows[/]Master");
        TGP_Information* info = newGPInformation(kEditor, &title, &path);
        info->shortcut = new QKeySequence(QStringLiteral("Ctrl+M"));
        return info;
    }
    QWidget* GP_create(int subId, int* result) override {
        *result = subId == 1 ? kS_OK : kE_FAIL;
        return subId == 1 ? new Editor : nullptr;
    }

private:
    bool* m_destroyed;
};

TEST(AddOnContract, DescriptionDefaults) {
    TGP_Information info;
    EXPECT_TRUE(info.clsid.isNull());
    EXPECT_EQ(info.creator, nullptr);
    EXPECT_EQ(info.selectSubId, 0);
    EXPECT_EQ(info.menuGroup, 2900);
    EXPECT_EQ(info.menuOrder, 2900);
    EXPECT_EQ(info.flags, TGP_Information::kSingleWindow);
    EXPECT_STREQ(info.controlName, "");
    EXPECT_EQ(info.controlExtra, 0);
    EXPECT_EQ(info.controlIndex, 0);
    EXPECT_EQ(info.instanceSubId, 0);
    EXPECT_EQ(info.menuId, -1);
    EXPECT_EQ(info.actionData, -1);
}

TEST(AddOnContract, ControlNameIsCutToItsFieldAndTerminated) {
    TGP_Information info;
    info.setControlName("SELCHANNELWIN");
    // The 13 letters of SELCHANNELWIN are cut to 9, which leaves room for the terminator.
    EXPECT_STREQ(info.controlName, "SELCHANNE");
    info.setControlName("MASTER");
    EXPECT_STREQ(info.controlName, "MASTER");
    info.setControlName(nullptr);
    EXPECT_STREQ(info.controlName, "");
}

TEST(AddOnContract, ReleaseFreesTheRecordAndRefusesNull) {
    const QString title("t");
    TGP_Information* info = newGPInformation(kEditor, &title);
    info->shortcut = new QKeySequence(QStringLiteral("F1"));
    EXPECT_EQ(releaseGPInformation(info), kS_OK); // the sanitizer reports anything left behind
    EXPECT_EQ(releaseGPInformation(nullptr), kE_FAIL);
}

TEST(AddOnContract, InterfaceIdentifierReadsAsItsText) {
    EXPECT_EQ(IGenericEditorPluginInterface::uuid(), QUuid("{6E5CB24E-A0BB-400D-9B75-042334A0C76A}"));
    EXPECT_EQ(toKGuid(IGenericEditorPluginInterface::uuid()), IGenericEditorPluginInterface::iid());
}

TEST(AddOnContract, AddOnAnswersItsInterfacesAndDescribesItsEditor) {
    // Has to come before the first widget is built, since Qt needs an application object for that.
    testApp();
    bool destroyed = false;
    auto* addOn = new OneEditorAddOn(&destroyed);

    void* out = nullptr;
    EXPECT_EQ(addOn->QueryInterface(IGenericEditorPluginInterface::iid(), &out), kS_OK);
    // The result is a void pointer, so it must be the address of the interface part, which may
    // differ from the start of the object.
    EXPECT_EQ(out, static_cast<IGenericEditorPluginInterface*>(addOn));
    // A successful query adds a reference to the initial one, so giving it back returns 1.
    EXPECT_EQ(addOn->Release(), 1u);
    EXPECT_EQ(addOn->QueryInterface(IID_IUnknown(), &out), kS_OK);
    EXPECT_EQ(addOn->Release(), 1u);
    // An editor's class id is no interface: the query clears the pointer and adds no reference, or
    // the last Release below would not reach 0.
    EXPECT_EQ(addOn->QueryInterface(toKGuid(kEditor), &out), kE_NOINTERFACE);
    EXPECT_EQ(out, nullptr);

    int result = -1;
    EXPECT_EQ(addOn->GP_editorCount(&result), 1);
    TGP_Information* info = addOn->GP_menuInformation(1, &result);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(result, kS_OK);
    EXPECT_EQ(info->clsid, kEditor);
    EXPECT_EQ(*info->menuPath, "Windows[/]Master");
    EXPECT_EQ(addOn->GP_releaseInformation(info), kS_OK);
    EXPECT_EQ(addOn->GP_inforamtion(2, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);

    QWidget* window = addOn->GP_create(1, &result);
    ASSERT_NE(window, nullptr);
    IEditorExtensions* extensions = addOn->GP_extension(window, &result);
    EXPECT_EQ(result, kS_OK);
    ASSERT_NE(extensions, nullptr);
    QVariant state;
    EXPECT_EQ(extensions->ppd_save(&state), kS_OK);
    EXPECT_EQ(state.toInt(), 7);
    // Starts non-null so that the null afterwards shows the editor cleared it.
    IGenericEditorPluginInterface* module = addOn;
    EXPECT_EQ(extensions->EX_module(&module), kE_FAIL);
    EXPECT_EQ(module, nullptr);
    // A widget without the extension interface yields null and kE_FAIL.
    QWidget plain;
    EXPECT_EQ(addOn->GP_extension(&plain, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    // The widget was created without a parent, so the test deletes it; the extensions pointer
    // refers to the same object and ends with it.
    delete window;

    EXPECT_EQ(addOn->GP_queryInterface(kEditor), nullptr);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(addOn->Release(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST(AddOnContract, BaseWithoutEditorsOffersNoDescription) {
    struct Empty : CAddOnBase {};
    auto* addOn = new Empty;
    // Starts at -1, so the 0 expected next must have been written by the call.
    int result = -1;
    EXPECT_EQ(addOn->GP_editorCount(&result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(addOn->GP_inforamtion(1, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    EXPECT_EQ(addOn->GP_create(1, &result), nullptr);
    EXPECT_EQ(result, kE_FAIL);
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kE_FAIL);
    EXPECT_EQ(addOn->GP_initialize(nullptr, nullptr), kS_OK);
    addOn->Release();
}

} // namespace
