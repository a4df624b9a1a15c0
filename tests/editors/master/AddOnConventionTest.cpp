// Every add-on of the program answers the window server's request for an editor's interface alike:
// null and kE_FAIL for no widget and for a widget that is none of its editors.
#include "AddOnArchiver.h"
#include "ComTypes.h"
#include "EditorAddOns.h"
#include "IEditorExtensions.h"
#include "IGenericEditorPluginInterface.h"
#include "QtTestApp.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(AddOnConventionTest, EveryAddOnRefusesNoWidgetAndAForeignWidgetAlike) {
    testApp();
    registerEditorAddOns();
    AddOnArchiver program;
    ASSERT_TRUE(program.enumInternalAddOn());
    QWidget foreign;
    int asked = 0;
    for (const TAddOnDescriptor* descriptor : program.modules()) {
        if (!descriptor->addOn)
            continue;
        ++asked;
        for (QWidget* widget : {static_cast<QWidget*>(nullptr), &foreign}) {
            int result = 7;
            EXPECT_EQ(descriptor->addOn->GP_extension(widget, &result), nullptr)
                << qPrintable(descriptor->name);
            EXPECT_EQ(result, kE_FAIL)
                << qPrintable(descriptor->name) << (widget ? ": a foreign widget" : ": none");
        }
    }
    EXPECT_GT(asked, 40);
}

} // namespace
