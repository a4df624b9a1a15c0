/*
 * Checks buttons that share one selection parameter, where a button is lit while the parameter
 * holds its own value: its assigned channel plus a base offset. strip() builds a button in a
 * holder of its own and notes the channel, and bindAll() then assigns the holders, so the strips
 * have to exist first. select() changes the selection in memory as the console would, while a
 * mouse click changes it from the button's side. The tests compare the checked state, the blinking
 * of pair and group partners, and the recorded writes.
 */
#include "CSelectButton.h"
#include "CSimpleNotifier.h"
#include "TParamInfo.h"
#include "WidgetTestSupport.h"

#include <QPainter>
#include <QTest>

#include <map>

using namespace widgettest;

namespace {

// This address and the number below name the same parameter: the buttons bind by the address, the
// tests read and write by the number.
const QString kSelect = QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh");
const int kSel = param::kBackupKeySelect::kKeySelectSelCh;

// Frame 0 (on) white, frame 1 (off) black, frame 2 (pressed) grey.
QPixmap selStrip() {
    // Three frames of 10 by 8 pixels, one below the other. Their plain colours let shown() tell
    // the frame from a single pixel.
    QPixmap image(10, 24);
    QPainter p(&image);
    p.fillRect(0, 0, 10, 8, Qt::white);
    p.fillRect(0, 8, 10, 8, Qt::black);
    p.fillRect(0, 16, 10, 8, Qt::gray);
    return image;
}

class SelectButtonTest : public WidgetTest {
protected:
    // One strip window per channel, as the channel strips are.
    CSelectButton* strip(int channel, uint offset = 0) {
        // Channels are assigned to a window, not to a button, so buttons for different channels
        // need separate holders.
        auto* holder = new QWidget(window.get());
        // Places the holders side by side in steps of 12 pixels and starts again at the left after
        // 50 channels: channel 51 lands at x = 12.
        holder->setGeometry(channel * 12 % 600, 0, 12, 10);
        auto* b = new CSelectButton(holder);
        b->setCombinedImage(selStrip());
        b->setnSubImages(3);
        b->setselBaseOffset(offset);
        b->resize(10, 8);
        b->setNamedAddress(kSelect);
        b->polish();
        // Remembers the holder and its channel until bindAll() assigns them.
        holders[b] = std::make_pair(holder, channel);
        return b;
    }
    // Assigns the holders to their channels and delivers the updates that follow. The writes are
    // cleared last, so tests see those of their own actions.
    void bindAll() {
        window->show();
        for (auto& [button, holder] : holders)
            api->MAPI_assignServer(holder.first, holder.second);
        QCoreApplication::sendPostedEvents();
        api->clearWrites();
    }
    void select(int channel) {
        set(elem::kBackupKeySelect, kSel, 0, channel);
        QCoreApplication::sendPostedEvents();
    }
    // The selection is one value for the whole console, held on channel 0 whatever the button's
    // own channel is.
    int selected() { return read(elem::kBackupKeySelect, kSel, 0); }
    // Grabs what the button really paints and takes a pixel from the middle of its 10 by 8 frame.
    static QRgb shown(QWidget* w) { return w->grab().toImage().pixel(5, 4); }

    std::map<CSelectButton*, std::pair<QWidget*, int>> holders;
};

// Clicking the lit button neither unlights it nor writes, while clicking another moves the
// selection to it.
TEST_F(SelectButtonTest, PressingSelectsAndTheLitButtonStaysLit) {
    auto* two = strip(2);
    auto* three = strip(3);
    select(2);
    bindAll();
    EXPECT_EQ(two->selectValue(), 2);
    // The button watches channel 0 of the parameter; its own channel, 2, is the value it compares
    // and writes.
    EXPECT_EQ(two->channel, 0);
    EXPECT_TRUE(two->isChecked());
    EXPECT_FALSE(three->isChecked());
    QTest::mouseClick(two, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    EXPECT_TRUE(two->isChecked());
    EXPECT_EQ(selected(), 2);
    EXPECT_TRUE(api->writes().empty());
    // Runs a pending click delay at once, so that it is over before the next button is clicked.
    if (QTimer* delay = two->findChild<QTimer*>(QStringLiteral("clickDelay")))
        fire(delay);
    QTest::mouseClick(three, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCoreApplication::sendPostedEvents();
    const auto writes = api->writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().element, elem::kBackupKeySelect);
    EXPECT_EQ(writes.back().channel, 0);
    EXPECT_EQ(writes.back().value, 3);
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(three->isChecked());
    EXPECT_FALSE(two->isChecked());
}

// The value is the offset plus the assigned channel: 80 + 0, 80 + 1 and 56 + 3 = 59.
TEST_F(SelectButtonTest, StripOffsetsGiveTheSelectValues) {
    auto* left = strip(0, 80);
    auto* right = strip(1, 80);
    auto* mix = strip(3, 56);
    bindAll();
    EXPECT_EQ(left->selectValue(), 80);
    EXPECT_EQ(right->selectValue(), 81);
    EXPECT_EQ(mix->selectValue(), 59);
    CSelectButton loose;
    // Without an assigned channel there is nothing to add the offset to, so a marker value is
    // returned.
    EXPECT_EQ(loose.selectValue(), CSelectButton::kUnconnected);
    // The bit above the low 16 is dropped, so 0x10050 reads back as 0x50.
    loose.setselBaseOffset(0x10050);
    EXPECT_EQ(loose.selBaseOffset(), 0x50u);
}

// Channels 4 and 5 are marked as a pair and 6 is not. When one of a pair is selected it is lit
// steadily and its partner blinks.
TEST_F(SelectButtonTest, PairPartnerBlinksInStepWithTheSharedBlink) {
    set(elem::kInputPair, 0, 4, 1);
    set(elem::kInputPair, 0, 5, 1);
    auto* four = strip(4);
    auto* five = strip(5);
    auto* six = strip(6);
    // Selects a channel outside the pair, so that the blinking seen later is caused by select(5).
    select(0);
    bindAll();
    EXPECT_TRUE(four->pairMode());
    EXPECT_FALSE(six->pairMode());
    EXPECT_FALSE(four->blinkingMode());
    select(5);
    EXPECT_TRUE(five->isChecked());
    EXPECT_TRUE(four->blinkingMode());
    EXPECT_FALSE(five->blinkingMode());
    EXPECT_FALSE(six->blinkingMode());
    bool state = false;
    QTimer* timer = api->MAPI_blinkingTimer(&state, nullptr);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 512);
    // Three rounds see both phases of the blink. The state is read afresh in each round, because
    // the test does not assume which phase it starts in.
    for (int i = 0; i < 3; ++i) {
        api->MAPI_blinkingTimer(&state, nullptr);
        EXPECT_EQ(shown(four), state ? QColor(Qt::white).rgb() : QColor(Qt::black).rgb()) << i;
        EXPECT_EQ(shown(six), QColor(Qt::black).rgb());
        // The shared toggle, then every blinking button.
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }
    // Selecting elsewhere stops the blink and shows the button's own state again.
    select(10);
    EXPECT_FALSE(four->blinkingMode());
    EXPECT_EQ(shown(four), QColor(Qt::black).rgb());
}

// A button blinks when its channel shares a group other than 0 with the selected channel. Group 0
// means no group, so two channels in it are not partners.
TEST_F(SelectButtonTest, SameGroupBlinksButGroupZeroNever) {
    auto* one = strip(1);
    auto* two = strip(2);
    auto* three = strip(3);
    set(elem::kGroupID_Input, 0, 1, 0);
    set(elem::kGroupID_Input, 0, 2, 0);
    set(elem::kGroupID_Input, 0, 3, 7);
    select(1);
    bindAll();
    EXPECT_FALSE(two->blinkingMode()); // both in group 0
    EXPECT_FALSE(three->blinkingMode());
    set(elem::kGroupID_Input, 0, 1, 7); // the selected channel joins group 7
    // The selection itself has not changed, so the new blinking comes from the group change alone.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(three->blinkingMode());
    EXPECT_FALSE(two->blinkingMode());
    EXPECT_FALSE(one->blinkingMode());
    set(elem::kGroupID_Input, 0, 3, 0);
    QCoreApplication::sendPostedEvents();
    // Leaving the group ends the blinking, again without a new selection.
    EXPECT_FALSE(three->blinkingMode());
}

// Drives process() by its operation number: 3 writes the parameter to a stream, 2 reads one back
// and 1 applies the default.
TEST_F(SelectButtonTest, CopyPasteAndDefaultsOfTheSelectedChannel) {
    auto* seven = strip(7);
    select(7);
    bindAll();
    QByteArray block;
    {
        QDataStream out(&block, QIODevice::WriteOnly);
        out.setVersion(TParamInfo::kStreamVersion);
        // process() takes a byte pointer, but for copy and paste it points to a QDataStream, hence
        // the cast. The stream version is set first, on writing and on reading, so that records
        // have one format.
        seven->process(reinterpret_cast<const quint8*>(&out), 3, 0);
    }
    EXPECT_EQ(block.size(), TParamInfo::kRecordBytes);
    // A record of another element with a value of 2 leaves the selection alone.
    QByteArray foreign;
    {
        QDataStream out(&foreign, QIODevice::WriteOnly);
        out.setVersion(TParamInfo::kStreamVersion);
        TParamInfo record;
        // Parameter number and value would both suit the button, so the element is what has to
        // make it refuse the record.
        record.element = elem::kInputOn;
        record.param = static_cast<qint16>(kSel);
        record.value = 2;
        TParamInfoWriter(record, &out);
    }
    QDataStream in(foreign);
    in.setVersion(TParamInfo::kStreamVersion);
    seven->process(reinterpret_cast<const quint8*>(&in), 2, 0);
    EXPECT_EQ(selected(), 7);
    EXPECT_TRUE(seven->isChecked());
    // Operation 4 and above do nothing.
    seven->process(nullptr, 4, 0);
    seven->process(nullptr, 6, 0);
    EXPECT_TRUE(api->writes().empty());
    EXPECT_TRUE(seven->isChecked());
    // The default (channel 0) is not this button's: while memory still selects it, it stays lit.
    seven->process(nullptr, 1, 0);
    EXPECT_TRUE(seven->isChecked());
    EXPECT_TRUE(api->writes().empty());
    EXPECT_EQ(selected(), 7);
}

// The notifiers exist once the button is bound. After disconnecting, the getters give null, so a
// caller has to fetch them again and not keep the old pointers.
TEST_F(SelectButtonTest, DisconnectDeletesTheNotifiers) {
    auto* b = strip(9);
    bindAll();
    EXPECT_NE(b->pairNotifier(), nullptr);
    EXPECT_NE(b->channelGroupNotifier(), nullptr);
    EXPECT_NE(b->selectedGroupNotifier(), nullptr);
    b->disconnectMemAPI();
    EXPECT_EQ(b->pairNotifier(), nullptr);
    EXPECT_EQ(b->selectedGroupNotifier(), nullptr);
    EXPECT_FALSE(b->mConnected);
}

} // namespace
