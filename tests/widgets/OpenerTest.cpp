// Opening editors from labels: the hot-spot label with its openers, the open-editor, ignore and
// name-editor event filters.
#include "CHotspotLabel.h"
#include "CSimpleNotifier.h"
#include "EditorOpener.h"
#include "FakeEditorServices.h"
#include "IgnoreEventFilter.h"
#include "KGuidConversion.h"
#include "NameEditorEventFilter.h"
#include "OpenEditorEventFilter.h"
#include "WidgetTestSupport.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace widgettest;

namespace {

const K_GUID kChannelEditor(0xA1B2C3D4, 0x1111, 0x2222, 9, 8, 7, 6, 5, 4, 3, 2);
// Openers and filters take modifiers as a plain int, so the Qt flag is converted once here.
constexpr int kControl = int(Qt::ControlModifier);

class OpenerTest : public WidgetTest {
protected:
    // Builds a strip on channel 7 holding a notifier and a label. The notifier gives openers their
    // channel, so it must be in the strip before the channel is assigned. The fake services are
    // registered first and record the editors opened, with no real ones needed.
    void SetUp() override {
        WidgetTest::SetUp();
        api->MAPI_associate(nullptr, nullptr, 0, &services);
        strip = new QWidget(window.get());
        notifier = new CSimpleNotifier(strip);
        notifier->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
        api->MAPI_assignServer(strip, 7);
        label = new CHotspotLabel(strip);
        label->setGeometry(0, 0, 60, 20);
        window->show();
    }
    void TearDown() override {
        // The fake services are a member of this fixture and are destroyed before its base part,
        // so the API must let go of the pointer first.
        api->MAPI_associate(nullptr, nullptr, 0, nullptr);
        WidgetTest::TearDown();
    }
    // The default point lies well inside the 60 by 20 hot spot that tests set over the whole
    // label.
    void doubleClick(Qt::KeyboardModifiers mods, QPoint at = QPoint(10, 10)) {
        QTest::mouseDClick(label, Qt::LeftButton, mods, at);
    }
    FakeEditorServices services;
    QWidget* strip = nullptr;
    CSimpleNotifier* notifier = nullptr;
    CHotspotLabel* label = nullptr;
};

TEST_F(OpenerTest, LabelWithoutHotSpotEmitsNothingAndKeysAreSwallowed) {
    QSignalSpy clicked(label, &CHotspotLabel::hotspotClicked),
        doubled(label, &CHotspotLabel::hotspotDoubleClicked);
    QTest::mouseClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    doubleClick(Qt::NoModifier);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(doubled.count(), 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // An accepted key event is not passed on to the parent widget, so the strip never sees the
    // key.
    QCoreApplication::sendEvent(label, &key);
    EXPECT_TRUE(key.isAccepted());
}

TEST_F(OpenerTest, RightButtonCountsOnlyOnceItIsAHotButton) {
    label->setHotSpot(QRect(0, 0, 60, 20));
    QSignalSpy clicked(label, &CHotspotLabel::hotspotClicked);
    // A press alone is sent because the clicked signal comes at the press, not at the release.
    QTest::mousePress(label, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 0);
    label->setHotButtons(Qt::LeftButton | Qt::RightButton);
    QTest::mousePress(label, Qt::RightButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(clicked.count(), 1);
    // On the hot spot's edge is not inside.
    QTest::mousePress(label, Qt::LeftButton, Qt::NoModifier, QPoint(0, 10));
    EXPECT_EQ(clicked.count(), 1);
}

// The counts add up over the cases. The plain double-click opens sub-id 1 and Ctrl opens sub-id 2;
// Ctrl+Shift and Shift match neither opener, so the total stays at two.
TEST_F(OpenerTest, OpenersMatchModifiersExactlyAndGiveTheChannel) {
    label->setHotSpot(QRect(0, 0, 60, 20));
    // The label is the parent, so the openers need no variable and go away with it.
    new EditorOpener(label, notifier, kChannelEditor, 1, 0, 0);
    new EditorOpener(label, notifier, kChannelEditor, 2, kControl, 1);
    const QUuid id = toQUuid(kChannelEditor);
    const struct {
        Qt::KeyboardModifiers mods;
        int sub1, sub2;
    } cases[] = {{Qt::NoModifier, 1, 0},
                 {Qt::ControlModifier, 1, 1},
                 {Qt::ControlModifier | Qt::ShiftModifier, 1, 1},
                 {Qt::ShiftModifier, 1, 1}};
    for (const auto& c : cases) {
        doubleClick(c.mods);
        EXPECT_EQ(services.count(id, 1), c.sub1) << int(c.mods);
        EXPECT_EQ(services.count(id, 2), c.sub2) << int(c.mods);
    }
    ASSERT_EQ(services.opened.size(), 2u);
    EXPECT_TRUE(services.opened[0].wrap);
    EXPECT_EQ(services.opened[0].window->property("channel").toInt(), 7);
    // The opener's last argument is added to the notifier's channel: 7 + 1 gives 8, while the
    // first opener with 0 stays on 7.
    EXPECT_EQ(services.opened[1].window->property("channel").toInt(), 8);
}

TEST_F(OpenerTest, AnyModifiersOpenerOpensAlwaysAndOneWithoutProxyNever) {
    label->setHotSpot(QRect(0, 0, 60, 20));
    auto* any = new EditorOpener(label, notifier, kChannelEditor, 3, EditorOpener::kAnyModifiers, 0);
    // No notifier means no channel to open for, so even an opener that accepts any modifiers stays
    // silent.
    new EditorOpener(label, nullptr, kChannelEditor, 4, EditorOpener::kAnyModifiers, 0);
    doubleClick(Qt::ShiftModifier | Qt::AltModifier);
    platform.modifiers = Qt::ControlModifier;
    any->openAnEditor();
    // One opening comes from the double-click and one from the direct openAnEditor() call, which
    // needs no mouse event at all.
    EXPECT_EQ(services.count(toQUuid(kChannelEditor), 3), 2);
    EXPECT_EQ(services.count(toQUuid(kChannelEditor), 4), 0);
}

class FilterTest : public OpenerTest {
protected:
    // Two open-editor filters share the label, one for no modifier and one for Ctrl, and react
    // only to a double-click. The ignore filter takes press, release and move but lets the
    // double-click through to them.
    void SetUp() override {
        OpenerTest::SetUp();
        target = new QLabel(QStringLiteral("CH 8"), strip);
        target->setGeometry(0, 30, 60, 20);
        target->installEventFilter(
            new OpenEditorEventFilter(target, *api, 7, kChannelEditor, 1, QEvent::MouseButtonDblClick, 0));
        target->installEventFilter(new OpenEditorEventFilter(target, *api, 7, kChannelEditor, 2,
                                                             QEvent::MouseButtonDblClick, kControl));
        ignore = new IgnoreEventFilter(target);
        ignore->addIgnoringEventType(QEvent::MouseButtonPress);
        ignore->addIgnoringEventType(QEvent::MouseButtonRelease);
        ignore->addIgnoringEventType(QEvent::MouseMove);
        // Installed last, so it sees events first and swallows them before the openers.
        target->installEventFilter(ignore);
    }
    QLabel* target = nullptr;
    IgnoreEventFilter* ignore = nullptr;
};

TEST_F(FilterTest, StripLabelOpensByDoubleClickWithExactModifiersFromThePlatform) {
    const QUuid id = toQUuid(kChannelEditor);
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(services.opened.empty());
    const struct {
        Qt::KeyboardModifiers held;
        int sub1, sub2;
    } cases[] = {{Qt::NoModifier, 1, 0},
                 {Qt::ControlModifier, 1, 1},
                 {Qt::ShiftModifier, 1, 1},
                 {Qt::ControlModifier | Qt::ShiftModifier, 1, 1}};
    for (const auto& c : cases) {
        // The filters ask the platform which modifiers are held, so it has to agree with those
        // sent in the mouse event.
        platform.modifiers = c.held;
        QTest::mouseDClick(target, Qt::LeftButton, c.held, QPoint(5, 5));
        // As the counts are running totals, the two Shift cases show that nothing opened by
        // repeating 1 and 1.
        EXPECT_EQ(services.count(id, 1), c.sub1);
        EXPECT_EQ(services.count(id, 2), c.sub2);
    }
    // These filters carry the channel directly and add no offset, so both editors get 7.
    for (const auto& o : services.opened)
        EXPECT_EQ(o.window->property("channel").toInt(), 7);
}

TEST_F(FilterTest, IgnoreFilterSwallowsOnlyItsTypes) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Called directly to see the return value: true stops the event, false lets it travel on.
    EXPECT_TRUE(ignore->eventFilter(target, &press));
    QEvent show(QEvent::Show);
    EXPECT_FALSE(ignore->eventFilter(target, &show));
}

// Uses the plain base fixture, since neither a strip nor editor services are involved.
TEST_F(WidgetTest, NameEditorScrollsIntoViewOnTabFocusOnly) {
    auto* area = new QScrollArea(window.get());
    area->resize(200, 100);
    auto* inner = new QWidget;
    inner->resize(180, 1000);
    auto* edit = new QLineEdit(inner);
    edit->setGeometry(10, 800, 100, 20);
    // The scroll area takes ownership of the inner widget, which was therefore made without a
    // parent.
    area->setWidget(inner);
    edit->installEventFilter(new NameEditorEventFilter(edit));
    window->resize(220, 120);
    window->show();
    // Focus events are sent by hand, which fixes the focus reason and does not depend on the
    // window really being active.
    QFocusEvent byMouse(QEvent::FocusIn, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit, &byMouse);
    EXPECT_EQ(area->verticalScrollBar()->value(), 0);
    QFocusEvent byTab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &byTab);
    // The field ends at 820 and the view is at most 100 high, so showing it fully needs a scroll
    // value of about 720 or more.
    EXPECT_GT(area->verticalScrollBar()->value(), 700);
}

} // namespace
