// Renders the text slider, name editor, send column, meters, lamps and time code of a channel.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "CPixmapMeter.h"
#include "CTextSlider.h"
#include "CThresholdMeter.h"
#include "CTimeDisplay.h"
#include "FontMap.h"
#include "LampMemAPI.h"
#include "PreferenceIds.h"
#include "Screenshot.h"

#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace widgettest;

namespace {

const QColor kPanel(32, 35, 40);
const QColor kText(214, 218, 224);

// The strip stacks frames of equal size downwards, counted from 0: frame 34 of the level strip,
// 103 high, starts at y 3502.
QPixmap frameOf(const QString& strip, QSize frame, int index) {
    return QPixmap(strip).copy(0, index * frame.height(), frame.width(), frame.height());
}

// A send bar in one colour, darker at its start.
QPixmap bar(QColor colour) {
    QPixmap p(60, 5);
    QPainter painter(&p);
    QLinearGradient g(0, 0, 60, 0);
    // A factor of 200 halves the brightness.
    g.setColorAt(0, colour.darker(200));
    g.setColorAt(1, colour);
    // The fill has to cover the whole pixmap, because a new QPixmap starts with undefined content.
    painter.fillRect(p.rect(), g);
    return p;
}

// Each number travels as two bytes of seven bits, the high part first: 127 becomes 0 and 127,
// while 200 would become 1 and 72. Numbers up to 32767 fit.
void feedMeter(TMemProxy* meter, int reading, int peak = 0) {
    const quint8 data[4] = {quint8(reading >> 7), quint8(reading & 0x7F), quint8(peak >> 7),
                            quint8(peak & 0x7F)};
    meter->process(data, 0, 0);
}

class TextWidgetsShotTest : public WidgetTest {
protected:
    // The base runs first, so that the memory installed here is the one that stays. The preference
    // is set before any widget exists, and api then owns the object.
    void SetUp() override {
        WidgetTest::SetUp();
        auto* own = new LampMemAPI;
        own->prefs.values[NS_Prefs::kLevelMeterMode] = true;
        api.reset(own);
    }
    QLabel* caption(const QString& text) {
        auto* label = new QLabel(text, window.get());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(8);
        font.setBold(true);
        label->setFont(font);
        return label;
    }
    void settle() {
        // Handling one event can post others, such as a layout request after a resize, so a single
        // round may not be enough.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

TEST_F(TextWidgetsShotTest, SlidersNamesSendsMetersLampsAndTimeCode) {
    QPalette pal;
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, kText);
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, QColor(120, 230, 140));
    // Children take these colours from the window unless they set their own, as the sliders below
    // do.
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    auto* grid = new QGridLayout(window.get());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(14);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(9);

    // Column 0: text sliders and the name editor while editing.
    auto* texts = new QVBoxLayout;
    struct Slider {
        const char* caption;
        const char* address;
        int value;
        bool table;
    };
    // For the two bound rows the value is not set in the loop; it only decides which of them gets
    // the OFF label. What they show comes from the memory filled further down.
    const Slider sliders[] = {{"DELAY", nullptr, -35, false},
                              {"FADER", "FEkInputFader/kFader", 823, true},
                              {"DIRECT", "FEkInputDirectOut/kDirectOutLevel", 0, true}};
    std::vector<CTextSlider*> made;
    for (const Slider& s : sliders) {
        texts->addWidget(caption(QString::fromLatin1(s.caption)));
        auto* slider = new CTextSlider(window.get());
        slider->setFont(mono);
        slider->setFixedSize(44, 14);
        slider->setAutoFillBackground(true);
        QPalette sp = slider->palette();
        sp.setColor(QPalette::Window, Qt::black);
        sp.setColor(QPalette::WindowText, QColor(120, 230, 140));
        slider->setPalette(sp);
        if (s.address) {
            slider->setNamedAddress(QString::fromLatin1(s.address));
            slider->setUseTableId(s.table);
            slider->setTableId(3);
            if (s.value == 0)
                slider->setMatchLabel(QStringLiteral("OFF"));
        } else {
            // The range comes first because a value is held within the range in force, and -35
            // needs one that reaches below zero.
            slider->setRange(-100, 100);
            slider->setValue(s.value);
        }
        texts->addWidget(slider);
        // Kept in the order of the table, so made[1] is the fader.
        made.push_back(slider);
    }
    texts->addWidget(caption(QStringLiteral("NAME")));
    auto* name = new CNameEditor(window.get(), "name");
    name->setFont(mono);
    name->setFixedWidth(60);
    name->setMaxLength(8);
    texts->addWidget(name);
    texts->addStretch(1);
    grid->addLayout(texts, 0, 0);

    // Column 1: sixteen sends, layers 0 and 2 shown, one bar dragged.
    auto* sends = new CCompositeAux(window.get(), "sends");
    sends->setThumbImage(bar(QColor(80, 210, 110)));
    sends->setOffPostFader(bar(QColor(110, 115, 125)));
    sends->setOffPreFader(bar(QColor(90, 120, 170)));
    sends->setOnPreFader(bar(QColor(70, 170, 250)));
    QPixmap nail(3, 5);
    nail.fill(Qt::white);
    sends->setThumbNailPostImage(nail);
    sends->setThumbNailPreImage(nail);
    // The height is the header and the four layers together: 14 + 40 + 40 + 40 + 41 = 175. The
    // same numbers go to the widget below, so the painted blocks and the sends line up.
    QPixmap background(74, 175);
    {
        // The block ends the painter before the pixmap is handed to the widget.
        QPainter p(&background);
        p.fillRect(background.rect(), QColor(24, 26, 30));
        const int heights[] = {40, 40, 40, 41};
        // The height is added before the index goes up, which puts the blocks at y 14, 54, 94 and
        // 134. The other way round, the last pass would read past the end of heights.
        for (int i = 0, y = 14; i < 4; y += heights[i], ++i) {
            p.fillRect(1, y + 1, 72, heights[i] - 2, QColor(38 + 6 * i, 42, 50));
            p.setPen(QColor(150, 156, 166));
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(6);
            p.setFont(f);
            // The labels run from 1 to 16 over the four blocks, 9 pixels apart like the separation
            // given to the sends.
            for (int k = 0; k < 4; ++k)
                p.drawText(QRect(0, y + 4 + 9 * k, 9, 7), Qt::AlignCenter, QString::number(i * 4 + k + 1));
        }
        p.setPen(kText);
        p.drawText(QRect(0, 0, 74, 14), Qt::AlignCenter, QStringLiteral("MIX SENDS"));
    }
    sends->setPixmap(background);
    sends->setHeaderHeight(14);
    sends->setHeaderList(QStringLiteral("4;4;4;4"));
    sends->setLayerList(QStringLiteral("40;40;40;41"));
    sends->setSeparation(9);
    sends->setNumChildren(16);
    sends->setNamedAddress(QStringLiteral("FEkInputToMix/kMix%1Level"));
    sends->setFixedSize(74, 175);
    grid->addWidget(sends, 0, 1, Qt::AlignTop);

    // Column 2: selected-channel meters at 127, 126 and 60 with a peak at 120, overload lamps above.
    auto* meters = new QGridLayout;
    const QString level = QStringLiteral(":/img/k9rx_slch_lmt_fader_103.png");
    const QString over = QStringLiteral(":/img/k9rx_mtr_lmp_over.png");
    // Each row is a reading and its peak.
    const int readings[][2] = {{127, 127}, {126, 126}, {60, 120}};
    std::vector<CMeter*> levelMeters, lamps;
    // One column per reading, with the lamp in row 0 and the level meter in row 1. Both cut two
    // images from a strip: frame 0 as the background, and frame 1 or 34 as the meter image.
    for (int i = 0; i < 3; ++i) {
        auto* lamp = new CMeter(window.get());
        lamp->setMeterSelector(CMeter::eOverload);
        lamp->setMeterBgndImage(frameOf(over, QSize(6, 3), 0));
        lamp->setMeterImage(frameOf(over, QSize(6, 3), 1));
        meters->addWidget(lamp, 0, i);
        auto* m = new CMeter(window.get());
        m->setMeterSelector(CMeter::eSelectedChannel);
        m->setMeterBgndImage(frameOf(level, QSize(6, 103), 0));
        m->setMeterImage(frameOf(level, QSize(6, 103), 34));
        meters->addWidget(m, 1, i);
        levelMeters.push_back(m);
        lamps.push_back(lamp);
    }
    // Row 2 is empty and takes the spare height, which keeps the lamps and meters together at the
    // top.
    meters->setRowStretch(2, 1);
    grid->addLayout(meters, 0, 2);

    // Column 3: gate and compressor lamps, an image-strip meter, the time code.
    auto* right = new QVBoxLayout;
    right->addWidget(caption(QStringLiteral("GATE")));
    auto* gates = new QHBoxLayout;
    auto* comps = new QHBoxLayout;
    std::vector<CThresholdMeter*> gateLamps, compLamps;
    for (int i = 0; i < 4; ++i) {
        auto* g = new CThresholdMeter(window.get());
        g->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_strip_lmp_gate.png")));
        g->setnSubImages(4);
        // The four lamps share one threshold, so the different readings fed to them below are what
        // sets them apart.
        g->setThresholdLevel(88);
        g->setFixedSize(9, 9);
        g->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN1GR"));
        // A lamp has two addresses: this one is for the switch of the dynamics, which is turned on
        // in memory below, and the one before it is for the reading.
        g->setStateNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
        gates->addWidget(g);
        gateLamps.push_back(g);
    }
    for (int i = 0; i < 7; ++i) {
        auto* c = new CThresholdMeter(window.get());
        c->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_strip_lmp_comp.png")));
        c->setnSubImages(7);
        // These lamps take their thresholds from table 6 instead of one fixed level.
        c->setMeterThresholdTableId(6);
        c->setFixedSize(9, 9);
        c->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN2GR"));
        c->setStateNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaOn"));
        comps->addWidget(c);
        compLamps.push_back(c);
    }
    gates->addStretch(1);
    comps->addStretch(1);
    right->addLayout(gates);
    right->addWidget(caption(QStringLiteral("COMP")));
    right->addLayout(comps);
    right->addWidget(caption(QStringLiteral("FX METER")));
    auto* strip = new CPixmapMeter(window.get());
    strip->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_fx_mtr_strip.png")));
    strip->setnSubImages(9);
    // Eight bounds divide the readings among nine pictures. They are hexadecimal, as 7E shows.
    strip->setBoundList(QStringLiteral("10;20;30;40;50;60;70;7E"));
    right->addWidget(strip);
    // Frame rates 1 and 3 end the time code with a point; the others do not.
    FontMap::installSubstitutions();
    CTimeDisplay* times[2];
    for (int rate = 0; rate < 2; ++rate) {
        right->addWidget(caption(QStringLiteral("TIME CODE, FRAME RATE %1").arg(rate)));
        auto* time = new CTimeDisplay(window.get(), "time");
        QFont timeFont(QStringLiteral("Dewarden Dot Font 1"));
        timeFont.setPointSize(12);
        time->setFont(timeFont);
        // The font has to be set by now, since the fixed size is taken from the size hint.
        time->setFixedSize(time->sizeHint());
        right->addWidget(time);
        times[rate] = time;
    }
    right->addStretch(1);
    grid->addLayout(right, 0, 3);

    // The channel's memory: levels, switches, dynamics on.
    for (int k = 0; k < 16; ++k) {
        set(elem::kInputToMix, param::kInputToMix::kMix1Level + 3 * k, 0, 150 + 55 * k);
        set(elem::kInputToMix, param::kInputToMix::kMix1On + 3 * k, 0, k % 5 == 3 ? 0 : 1);
        set(elem::kInputToMix, param::kInputToMix::kMix1Pos + 3 * k, 0, k % 3 == 1 ? 1 : 0);
    }
    set(elem::kInputFader, 0, 0, 823);
    set(elem::kInputDirectOut, param::kInputDirectOut::kDirectOutLevel, 0, 0);
    set(elem::kInputDynamics1, param::kInputDynamics1::kDynaOn, 0, 1);
    set(elem::kInputDynamics2, param::kInputDynamics2::kDynaOn, 0, 1);
    // Memory is complete before the widgets are bound. The send levels climb from 150 to 975 in
    // steps of 55, and sends 4, 9 and 14, counted from 1, are off.
    window->show();
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 0), 0);
    settle();
    made[1]->setValue(823);

    // Readings, lamps and time code as the meter observer would hand them.
    for (int i = 0; i < 3; ++i) {
        feedMeter(levelMeters[std::size_t(i)], readings[i][0], readings[i][1]);
        feedMeter(lamps[std::size_t(i)], readings[i][0]);
    }
    // The readings lie below, at and above the shared threshold of 88.
    const int gateReadings[] = {0, 60, 88, 126};
    for (std::size_t i = 0; i < gateLamps.size(); ++i)
        feedMeter(gateLamps[i], gateReadings[i]);
    const int compReadings[] = {127, 124, 120, 115, 105, 90, 50};
    for (std::size_t i = 0; i < compLamps.size(); ++i)
        feedMeter(compLamps[i], compReadings[i]);
    // One lamp goes offline after its reading, so the picture has an offline lamp beside three
    // online ones.
    gateLamps[0]->onlineChange(false);
    // 0x45 lies between the fourth bound, 40, and the fifth, 50.
    feedMeter(strip, 0x45);
    const quint8 code[4] = {1, 2, 3, 4};
    for (int rate = 0; rate < 2; ++rate) {
        times[rate]->setTimeCodeFormat(rate);
        // A clock that stands still keeps the time code independent of when the test runs.
        times[rate]->setClock([] { return qint64(1) << 40; });
        times[rate]->process(code, 0, 0);
    }

    // Layers 0 and 2 shown, send 2 dragged to two thirds.
    sends->setLayerCollapsed(0x05);
    // Sends count from 0 here, so send 2 is the third one of the first layer, which is open. The
    // drag ends 40 pixels into a bar 60 wide, hence the two thirds.
    const QRect dragged = sends->send(2)->rect();
    QTest::mousePress(sends, Qt::LeftButton, Qt::NoModifier, dragged.topLeft() + QPoint(10, 1));
    QMouseEvent move(QEvent::MouseMove, dragged.topLeft() + QPoint(40, 1), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(sends, &move);
    QTest::mouseRelease(sends, Qt::LeftButton, Qt::NoModifier, dragged.topLeft() + QPoint(40, 1));
    // The two timers are looked up by object name and fired by hand, so the test does not have to
    // wait for them.
    for (const char* timer : {"layout", "repaint"})
        if (auto* t = sends->findChild<QTimer*>(QString::fromLatin1(timer)))
            fire(t);
    // The header and two open layers of 40 remain: 14 + 40 + 40 = 94.
    EXPECT_EQ(sends->height(), 94);

    // The name being edited.
    QApplication::setActiveWindow(window.get());
    // Qt gives keyboard focus only within the active window, so the window is activated first; the
    // editor counts as editing while it has the focus.
    name->setFocus(Qt::MouseFocusReason);
    name->setText(QStringLiteral("KICK IN"));
    EXPECT_TRUE(name->isEditing());
    // The size hint is taken last, when the send column has its final height, and the new layout
    // has to settle before the picture is taken.
    window->resize(window->sizeHint());
    settle();
    // This is the meter fed with 60 and a peak of 120.
    EXPECT_EQ(levelMeters[2]->litLength(), 10);
    const QString path = K9Screenshot::save(window.get(), QStringLiteral("widgets_text_meters_sends"), 3);
    EXPECT_FALSE(path.isEmpty());
}

} // namespace
