// Key steps on a bound control are undone as the wheel's are: a run of steps on one address is one
// undo step, a step that changes nothing takes none, and a pause or an undo ends the run.
#include "CDial.h"
#include "CFader.h"
#include "CTextSlider.h"
#include "MemAPIMouseFilter.h"
#include "WidgetTestSupport.h"

#include <QTest>

#include <functional>

using namespace widgettest;

namespace {

class KeyUndoTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        MemAPIMouseFilter::setClock([this] { return now; });
    }
    void TearDown() override {
        MemAPIMouseFilter::setClock({});
        WidgetTest::TearDown();
    }
    int fader(int channel) { return read(elem::kInputFader, 0, channel); }
    void undo() {
        ASSERT_EQ(api->MAPI_performUndoRedo(true), 0);
        QCoreApplication::sendPostedEvents();
    }

    qint64 now = 0;
};

TEST_F(KeyUndoTest, KeyRunsAreUndoneOneByOne) {
    struct Case {
        const char* what;
        std::function<QAbstractSlider*(QWidget*)> make;
    };
    const Case cases[] = {
        {"knob",
         [](QWidget* parent) {
             auto* w = new CDial(parent);
             w->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
             return w;
         }},
        {"fader",
         [](QWidget* parent) {
             auto* w = new CFader(parent);
             w->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
             return w;
         }},
        {"text slider",
         [](QWidget* parent) {
             auto* w = new CTextSlider(parent);
             w->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
             return w;
         }},
    };
    for (const Case& c : cases) {
        window = std::make_unique<QWidget>();
        QAbstractSlider* control = c.make(window.get());
        control->resize(40, 120);
        set(elem::kInputFader, 0, 0, 500);
        set(elem::kInputFader, 0, 1, 300);
        showAndBind(0);
        api->MAPI_flushUndoBuffers();
        now += MemAPIMouseFilter::kWheelRunPauseMs + 1;

        QTest::keyClick(control, Qt::Key_Up);
        QTest::keyClick(control, Qt::Key_Up);
        QTest::keyClick(control, Qt::Key_PageUp);
        const int afterRun = fader(0);
        EXPECT_NE(afterRun, 500) << c.what;
        EXPECT_EQ(undoDepth(), 1) << c.what;
        // After a pause, a new step; a key that changes nothing takes none.
        now += MemAPIMouseFilter::kWheelRunPauseMs + 1;
        QTest::keyClick(control, Qt::Key_End);
        const int atEnd = fader(0);
        EXPECT_NE(atEnd, afterRun) << c.what;
        QTest::keyClick(control, Qt::Key_End);
        EXPECT_EQ(undoDepth(), 2) << c.what;
        undo();
        EXPECT_EQ(fader(0), afterRun) << c.what;
        // The undo ended the run: the next key, without a pause, is a step of its own.
        QTest::keyClick(control, Qt::Key_Home);
        EXPECT_EQ(undoDepth(), 2) << c.what;
        undo();
        EXPECT_EQ(fader(0), afterRun) << c.what;
        // Rebound to another channel, the control's keys start a run on the new address.
        showAndBind(1);
        QTest::keyClick(control, Qt::Key_Home);
        EXPECT_NE(fader(1), 300) << c.what;
        EXPECT_EQ(undoDepth(), 2) << c.what;
        undo();
        EXPECT_EQ(fader(1), 300) << c.what;
        undo();
        EXPECT_EQ(fader(0), 500) << c.what;
        window.reset();
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace
