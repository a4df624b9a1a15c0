// The editors' fixture registers the program's add-ons a test names, in the program's order, and
// opens their windows through the window server.
#include "EditorsFixture.h"
#include "MasterIEditorExtensions.h"
#include "SendsOnFaderIEditorExtensions.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using componenttest::EditorSpec;
using componenttest::TestAddOn;
using editorstest::EditorsFixture;

class EditorsFixtureTest : public EditorsFixture {
protected:
    QStringList registeredNames() const {
        QStringList names;
        for (const TAddOnDescriptor* descriptor : component->modules())
            names.append(descriptor->name);
        return names;
    }
};

TEST_F(EditorsFixtureTest, OpensANamedAddOnsWindowAndLeavesTheOthersOut) {
    Options options;
    options.addOns = QStringList{QStringLiteral("SendsOnFaderAddOn")};
    options.model = 2;
    start(options);
    EXPECT_EQ(registeredNames(),
              (QStringList{QStringLiteral("SendsOnFaderAddOn"), QStringLiteral("CodecAddOn")}));
    EXPECT_EQ(master, nullptr);
    ASSERT_NE(sends, nullptr);
    EXPECT_EQ(api->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr), 2);
    auto* window = openEditor<SendsOnFaderIEditorExtensions>(QStringLiteral("SendsOnFaderAddOn"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    IGenericEditorPluginInterface* module = nullptr;
    EXPECT_EQ(window->EX_module(&module), 0);
    EXPECT_EQ(module, sends) << "the registered add-on made it";
    EXPECT_EQ(openEditor(SendsOnFaderAddOn::classId(), 1), window) << "a single window";
    EXPECT_EQ(openEditor(MasterAddOn::classId(), 1), nullptr) << "the Master is not registered";
}

TEST_F(EditorsFixtureTest, KeepsTheProgramsOrderWithTestAddOnsAfterIt) {
    Options options;
    options.addOns = QStringList{QStringLiteral("SendsOnFaderAddOn"), QStringLiteral("MasterAddOn"),
                                 QStringLiteral("AboutAddOn")};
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
    EXPECT_NONFATAL_FAILURE(start(options), "NoSuchAddOn");
    EXPECT_NE(master, nullptr) << "the known ones are there";
    EXPECT_NONFATAL_FAILURE(openEditor(QStringLiteral("NoSuchAddOn")), "not registered");
}

} // namespace
