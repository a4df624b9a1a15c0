// The phantom-power switch that follows the input patch.
#include "C48V.h"
#include "CElement.h"
#include "CMixerMemory.h"
#include "CSimpleNotifier.h"
#include "WidgetTestSupport.h"

#include <QTest>

using namespace widgettest;

namespace {

class PhantomButtonTest : public WidgetTest {
protected:
    // Every converter slot is first set to 0 so that only slot 2 can match a patch value. The
    // button gets two addresses: the named one for the input's own phantom switch and the extra
    // one for the converter's.
    void SetUp() override {
        WidgetTest::SetUp();
        CMixerMemory& m = *api->memory();
        CElement* ports = m.GetElement(elem::kSetupWK370);
        for (uint32_t slot = 0; slot < ports->GetNumChannels(); ++slot)
            ports->SetIndParamCore(slot, param::kSetupWK370::kWK370Port, 0, 2047);
        // Converter slot 2 holds unit 2; patch value 70 is its channel 5.
        ports->SetIndParamCore(2, param::kSetupWK370::kWK370Port, 2, 2047);
        button = new C48V(window.get());
        button->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_ha_btn_48v.png")));
        button->setXtraInfo(QStringLiteral("kWK370/kWK370Phantom1"));
        button->setNamedAddress(QStringLiteral("FEkInputHA/kHAPhantom"));
        button->resize(24, 11);
        window->show();
    }
    // Changes a parameter as an outside source would, delivers the resulting events so the button
    // has followed before the caller checks it, then empties the log.
    void write(int e, int p, int c, int v) {
        api->MAPI_setIndParam(e, p, c, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::eNoPostAction);
        QCoreApplication::sendPostedEvents();
        api->clearWrites();
    }
    C48V* button = nullptr;
};

TEST_F(PhantomButtonTest, RepatchingMovesTheBindingAndAnUnfedInputDisablesIt) {
    write(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 3, 70);
    // The converter's parameter is found by adding its channel, 5, to the first phantom parameter,
    // under index 2.
    write(elem::kWK370, param::kWK370::kWK370Phantom1 + 5, 2, 1);
    api->MAPI_assignServer(window.get(), 3);
    EXPECT_EQ(button->binding().resolved().element, elem::kWK370);
    EXPECT_EQ(button->binding().resolved().param, param::kWK370::kWK370Phantom1 + 5);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isChecked());

    // A click writes behind the patch.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_FALSE(button->isChecked());
    // The value set to 1 above is now 0, so the click reached the converter and not the input's
    // own parameter.
    EXPECT_EQ(read(elem::kWK370, param::kWK370::kWK370Phantom1 + 5, 2), 0);

    write(elem::kInputHA, param::kInputHA::kHAPhantom, 3, 1);
    write(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 3, 9);
    EXPECT_EQ(button->binding().resolved().element, elem::kInputHA);
    EXPECT_EQ(button->binding().resolved().param, 0);
    EXPECT_EQ(button->binding().resolved().channel, 3);
    // The click had left the button off, so being checked shows that the rebinding read the 1
    // stored for input 3.
    EXPECT_TRUE(button->isChecked());

    write(elem::kPatchInInput, param::kPatchInInput::kPatchIn, 3, 0);
    // Patch value 0 means that nothing feeds the input. The button goes off and is disabled even
    // though the input's own parameter still holds 1.
    EXPECT_TRUE(button->binding().notFed());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
}

TEST_F(PhantomButtonTest, RebindingKeepsEighteenNotifiersOfTheCurrentChannel) {
    for (int i = 0; i < 100; ++i)
        api->MAPI_assignServer(window.get(), i % 48);
    EXPECT_EQ(button->binding().notifierCount(), InpatchBinding::kNotifierCount);
    // Counting real children also finds notifiers that the binding dropped without deleting, which
    // its own count would miss after 100 rebindings.
    EXPECT_EQ(button->findChildren<CSimpleNotifier*>().size(), InpatchBinding::kNotifierCount);
}

} // namespace
