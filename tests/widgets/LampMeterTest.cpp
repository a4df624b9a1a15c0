/*
 * Checks which frame of its strip a meter shows for a reading, first for gate and compressor
 * lamps, then for plain pixmap meters. The fixture swaps in a memory interface whose preferences
 * and online word a test can change, and binds meters by named address to channel 0. Readings go
 * straight to the meter as bytes, while changes made through memory arrive as notifications, so
 * settle() has to run before their effect is checked.
 */
#include "CPixmapMeter.h"
#include "CThresholdMeter.h"
#include "LampMemAPI.h"
#include "PreferenceIds.h"

using namespace widgettest;

namespace {

// Sends the reading seven bits to a byte, high part first: 126 becomes 0, 126 and 130 would become
// 1, 2.
void feed(TMemProxy* meter, int reading) {
    const quint8 data[4] = {quint8(reading >> 7), quint8(reading & 0x7F), 0, 0};
    meter->process(data, 0, 0);
}

class LampMeterTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // api owns the object, and lamp points to the same one under its own type to reach prefs
        // and online. It has to be in place before a meter is bound, since binding goes through
        // api.
        auto* own = new LampMemAPI;
        lamp = own;
        api.reset(own);
        lamp->prefs.values[NS_Prefs::kLevelMeterMode] = true;
        set(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 0, 1);
    }
    // The addresses are set before MAPI_assignServer binds the window's widgets. The window owns
    // the meter as its parent.
    CThresholdMeter* thresholdMeter(int frames, int level, int table) {
        auto* m = new CThresholdMeter(window.get());
        QPixmap strip(8, 8 * frames);
        strip.fill(Qt::green);
        m->setCombinedImage(strip);
        m->setnSubImages(frames);
        m->setThresholdLevel(level);
        m->setMeterThresholdTableId(table);
        m->resize(8, 8);
        m->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN1GR"));
        m->setStateNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
        m->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
        api->MAPI_assignServer(window.get(), 0);
        settle();
        return m;
    }
    // Lets the memory's change notifications reach the widgets.
    static void settle() {
        // Handling one event may post another, so one round might not be enough.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    LampMemAPI* lamp = nullptr;
};

TEST_F(LampMeterTest, GateLampFollowsReadingSwitchAndOnlineState) {
    CThresholdMeter* m = thresholdMeter(4, 88, 0);
    settle();
    EXPECT_EQ(m->shownFrame(), 1); // the gate is on and the reading at rest lies below the threshold
    struct Case {
        int reading, frame;
    };
    // The threshold counts as reached: 88 gives frame 2, 87 still frame 1.
    for (const Case& c : {Case{60, 1}, Case{88, 2}, Case{126, 3}, Case{87, 1}}) {
        feed(m, c.reading);
        EXPECT_EQ(m->shownFrame(), c.frame) << c.reading;
    }
    set(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 0, 0);
    settle();
    EXPECT_EQ(m->shownFrame(), 0);
    set(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 0, 1);
    settle();
    feed(m, 60);
    EXPECT_EQ(m->shownFrame(), 1);
    // The online word in lamp stays 3; this call alone darkens the lamp, and a reading that comes
    // while offline must not light it.
    m->onlineChange(false);
    EXPECT_EQ(m->shownFrame(), 0);
    feed(m, 60);
    EXPECT_EQ(m->shownFrame(), 0);
}

TEST_F(LampMeterTest, CompressorLampFollowsTableSix) {
    CThresholdMeter* m = thresholdMeter(7, 0, 6);
    EXPECT_EQ(m->searchedThresholds(), 6);
    struct Case {
        int reading, frame;
    };
    // Here the frame rises as the reading falls. The pairs stand on both sides of each step: 126
    // gives 0 and 125 gives 1, down to 87 with 5 and 86 with 6.
    const Case cases[] = {{127, 0}, {126, 0}, {125, 1}, {122, 1}, {121, 2}, {119, 2}, {118, 3},
                          {113, 3}, {112, 4}, {99, 4},  {98, 5},  {87, 5},  {86, 6},  {0, 6}};
    for (const Case& c : cases) {
        feed(m, c.reading);
        EXPECT_EQ(m->shownFrame(), c.frame) << c.reading;
    }
}

TEST_F(LampMeterTest, PreferenceOffOrFrameMissingKeepsTheLampDark) {
    CThresholdMeter* m = thresholdMeter(3, 88, 0);
    feed(m, 100);
    EXPECT_EQ(m->shownFrame(), 2);
    // A reading above 125 needs frame 3, which a strip of three frames lacks.
    feed(m, 126);
    EXPECT_EQ(m->shownFrame(), 2);
    // The next reading must find the preference off: with it on, 60 would give frame 1.
    lamp->prefs.values[NS_Prefs::kLevelMeterMode] = false;
    feed(m, 60);
    EXPECT_EQ(m->shownFrame(), 0);
    // Without the key getProperty returns an invalid QVariant, which has to count as off.
    lamp->prefs.values.remove(NS_Prefs::kLevelMeterMode);
    m->triggerUpdate();
    EXPECT_EQ(m->shownFrame(), 0);
    // Unbinding rests the lamp.
    lamp->prefs.values[NS_Prefs::kLevelMeterMode] = true;
    feed(m, 60);
    EXPECT_EQ(m->shownFrame(), 1);
    m->disconnectMemAPI();
    EXPECT_EQ(m->shownFrame(), 0);
}

class PixmapMeterTest : public LampMeterTest {
protected:
    // Leaves the meter unbound, so that a test can still choose its address, table and online
    // word.
    CPixmapMeter* pixmapMeter(QSize strip, int frames, int categories, const QString& bounds) {
        auto* m = new CPixmapMeter(window.get());
        QPixmap image(strip);
        image.fill(Qt::blue);
        m->setCombinedImage(image);
        m->setnSubImages(frames);
        m->setnImageCategories(categories);
        m->setBoundList(bounds);
        return m;
    }
};

TEST_F(PixmapMeterTest, OwnThresholdsPickTheFrame) {
    CPixmapMeter* m = pixmapMeter(QSize(10, 40), 4, 1, QStringLiteral("20;40;60"));
    // Bounds are read as hexadecimal, and 65535 fills the table up to one entry per frame.
    EXPECT_EQ(m->boundTable(), (std::vector<quint16>{0x20, 0x40, 0x60, 65535}));
    m->setNamedAddress(QStringLiteral("05kMeterInput/kMeterInPreFader"));
    lamp->online = 0; // bound while offline
    api->MAPI_assignServer(window.get(), 0);
    EXPECT_EQ(m->searchedThresholds(), 3);
    struct Case {
        int reading, frame;
    };
    // A bound belongs to the higher frame: 0x1F gives 0, 0x20 gives 1.
    for (const Case& c : {Case{0x1F, 0}, Case{0x20, 1}, Case{0x50, 2}, Case{0x7F, 3}}) {
        feed(m, c.reading);
        EXPECT_EQ(m->shownFrame(), c.frame) << c.reading;
    }
    // Going online, and offline again, rests the meter until the next reading.
    m->onlineChange(true);
    EXPECT_EQ(m->shownFrame(), 0);
    feed(m, 0x7F);
    m->onlineChange(false);
    EXPECT_EQ(m->shownFrame(), 0);
    // Parts that are not hexadecimal count as 0; an empty list is one part.
    m->setBoundList(QStringLiteral("zz;;7F"));
    EXPECT_EQ(m->boundTable(), (std::vector<quint16>{0, 0, 0x7F, 65535}));
    CPixmapMeter* bare = pixmapMeter(QSize(10, 30), 3, 1, QString());
    EXPECT_EQ(bare->boundTable(), (std::vector<quint16>{0, 65535, 65535}));
}

TEST_F(PixmapMeterTest, MeterTableLongerThanTheStripIsCut) {
    CPixmapMeter* m = pixmapMeter(QSize(10, 100), 10, 1, QString());
    m->setMeterTableId(1110);
    m->setNamedAddress(QStringLiteral("05kMeterInput/kMeterInPreFader"));
    api->MAPI_assignServer(window.get(), 0);
    // Ten frames are told apart by nine thresholds, so no reading can ask for a frame past 9.
    EXPECT_EQ(m->searchedThresholds(), 9);
    feed(m, 127);
    EXPECT_EQ(m->shownFrame(), 9);
    feed(m, 0);
    EXPECT_EQ(m->shownFrame(), 0);
}

TEST_F(PixmapMeterTest, SizeFollowsDirectionAndCategories) {
    CPixmapMeter* m = pixmapMeter(QSize(40, 300), 10, 2, QString());
    // Frames run down and categories across: 40 / 2 wide, 300 / 10 high.
    EXPECT_EQ(m->size(), QSize(20, 30));
    m->setSubDirection(CPixmapMeter::FramesHorizontal);
    // Now frames run across: 40 / 10 wide, 300 / 2 high.
    EXPECT_EQ(m->size(), QSize(4, 150));
    m->setCurrentImage(1);
    EXPECT_EQ(m->category(), 1);
    m->setCurrentImage(-1);
    EXPECT_EQ(m->category(), 1);
    m->setnSubImages(0); // counts as 1
    EXPECT_EQ(m->nSubImages(), 1);
    EXPECT_EQ(m->boundTable().size(), 1u);
}

} // namespace
