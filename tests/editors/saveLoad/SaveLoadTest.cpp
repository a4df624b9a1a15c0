// The session add-on in the running program: its menu entries, its View menu over strip windows
// and other windows, and the session commands on the real editor document.
#include "CUserInterfaceServer.h"
#include "ProgramFixture.h"
#include "SaveLoadAddOn.h"
#include "TestStripWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using namespace programtest;
using componenttest::waitUntil;

namespace {

constexpr int kFailed = static_cast<int>(0x80000008u);

// An add-on with one strip window and one plain window.
class StripAddOn : public TestAddOn {
public:
    StripAddOn() : TestAddOn(QUuid::createUuid(), {{}, {}}) {}
    QWidget* GP_create(int subId, int* result) override {
        if (subId != 1)
            return TestAddOn::GP_create(subId, result);
        if (result)
            *result = 0;
        auto* strip =
            new layertest::TestStripWindow("TestStrip", {{"HEAD_AMP", true}, {"NAME", false}, {"EQ", true}});
        strip->resize(200, 300);
        return strip;
    }
};

class SaveLoadTest : public ProgramFixture {
protected:
    SaveLoadAddOn* addOn() const {
        for (TAddOnDescriptor* d : program->component()->modules())
            if (d->name == "SaveLoadAddOn")
                return dynamic_cast<SaveLoadAddOn*>(d->addOn);
        return nullptr;
    }
    QStringList viewTexts() {
        QMenu* view = menu("&View");
        emit view->aboutToShow();
        QStringList texts;
        for (QAction* action : view->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }
};

TEST_F(SaveLoadTest, DescribesItsEightEntriesAndRefusesOtherSubIds) {
    start();
    SaveLoadAddOn* session = addOn();
    ASSERT_NE(session, nullptr);
    struct Row {
        const char* path;
        const char* keys;
        int group;
        int order;
    };
    const Row rows[] = {{"&File[/]New Session", "Ctrl+N", 100, 100},
                        {"&File[/]Open Session...", "Ctrl+O", 100, 200},
                        {"&File[/]Save Session...", "Ctrl+S", 100, 300},
                        {"&File[/]Save Session As...", "", 100, 400},
                        {"&Help[/]Help", "F1", 600, 100},
                        {"&Edit[/]Undo", "Ctrl+Z", 200, 100},
                        {"&Edit[/]Redo", "Ctrl+Y", 200, 200},
                        {"&View[/]N/A", "", 500, 100}};
    EXPECT_EQ(session->GP_editorCount(nullptr), 8);
    for (int subId = 1; subId <= 8; ++subId) {
        const Row& row = rows[subId - 1];
        int result = -1;
        TGP_Information* info = session->GP_inforamtion(subId, &result);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(*info->menuPath, row.path);
        EXPECT_EQ(info->shortcut ? info->shortcut->toString() : QString(), row.keys) << subId;
        EXPECT_EQ(info->menuGroup, row.group);
        EXPECT_EQ(info->menuOrder, row.order);
        EXPECT_EQ(info->flags, 0x11);
        EXPECT_EQ(*info->title, subId == 5 ? "Help" : "SaveLoad Actions");
        EXPECT_EQ(info->clsid, SaveLoadAddOn::guid);
        session->GP_releaseInformation(info);
    }
    for (int subId : {0, 9}) {
        int result = 0;
        EXPECT_EQ(session->GP_inforamtion(subId, &result), nullptr);
        EXPECT_EQ(result, kFailed);
    }
    EXPECT_EQ(session->GP_selectSubId(nullptr, 1), static_cast<HRESULT>(0x80000001u));
}

TEST_F(SaveLoadTest, TheViewMenuListsTheActiveStripWindowsLayersElseNone) {
    auto* strips = new StripAddOn;
    start();
    // The internal add-ons plus the strip add-on.
    program->component()->registry().appendAddOn(strips, strips->clsid(), QStringLiteral("Strips"));
    strips->GP_initialize(memAPI(), server());

    // No window at all: one disabled "None", not added twice.
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
    EXPECT_FALSE(menu("&View")->actions().first()->isEnabled());

    QWidget* strip = nullptr;
    server()->CS_openEditor(strips->clsid(), 1, &strip, nullptr, true);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(viewTexts(), QStringList({"Show All", "Hide All", "-", "HEAD-AMP", "EQ"}));
    // Choosing an entry folds the layer of the active strip window.
    menu("&View")->actions().at(4)->trigger();
    EXPECT_EQ(dynamic_cast<layerBase*>(strip)->getBitMask(), 0xFFFFFFFDu);

    // A plain window active: back to "None".
    QWidget* plain = nullptr;
    server()->CS_openEditor(strips->clsid(), 2, &plain, nullptr, true);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(viewTexts(), QStringList({"None"}));
}

} // namespace
