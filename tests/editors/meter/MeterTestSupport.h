// The Meter window over the real memory interface and a simulated console: opening it as its
// menu entries do, its pages and their cells.
#pragma once

#include "CMeter.h"
#include "CTabDialog.h"
#include "CTextSlider.h"
#include "EditorsFixture.h"
#include "InputMeter.h"
#include "MeterAddOn.h"
#include "MeterIEditorExtensions.h"
#include "MeterPageAddOns.h"
#include "OutputMeter.h"

#include <QStackedWidget>

namespace metertest {

constexpr int kInputSubId = 1;
constexpr int kOutputSubId = 2;

inline QList<CMeter*> metersOf(QWidget* cell) {
    return cell ? cell->findChildren<CMeter*>() : QList<CMeter*>();
}

class MeterFixture : public editorstest::EditorsFixture {
protected:
    MeterFixture() { keepSession = true; }
    void startMeter(int model = 1) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn"),
                                     QStringLiteral("MeterAddOn"), QStringLiteral("inputMeterAddOn"),
                                     QStringLiteral("outputMeterAddOn")};
        options.model = model;
        start(options);
    }
    // Online, once the console's model has arrived: a model change closes and reopens the windows.
    void goOnlineWithConsoleModel() {
        goOnline();
        const short name = elem::kBackupModelName;
        const short second = param::kBackupModelName::kModelName2;
        EXPECT_TRUE(
            editorstest::waitUntil([&] { return get(name, second, 0) == console->value(name, second, 0); }));
        settle();
    }
    // Opens the window as menu entry subId does and lets the deferred page change run.
    MeterIEditorExtensions* openMeter(int subId) {
        auto* w = dynamic_cast<MeterIEditorExtensions*>(open(MeterAddOn::classId(), subId));
        settle();
        return w;
    }
    static void settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    template <class Page> static Page* page(MeterIEditorExtensions* w, int index) {
        QWidget* container = w ? w->pageContainer(index) : nullptr;
        return container ? container->findChild<Page*>() : nullptr;
    }
    static inputMeterIEditorExtensions* inputPage(MeterIEditorExtensions* w) {
        return page<inputMeterIEditorExtensions>(w, 0);
    }
    static outputMeterIEditorExtensions* outputPage(MeterIEditorExtensions* w) {
        return page<outputMeterIEditorExtensions>(w, 1);
    }
    static int front(MeterIEditorExtensions* w) { return w->pageStack()->currentIndex(); }
    void setPoint(short param, int value) {
        set(elem::kSetupMeterSetup, param, 0, value);
        settle();
    }
};

} // namespace metertest
