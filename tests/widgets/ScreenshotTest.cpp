// Renders the widgets bound to an input channel and a contact sheet of the generated strips.
#include "Screenshot.h"
#include "CDial.h"
#include "CFader.h"
#include "CLabelDisplay.h"
#include "ImageManifest.h"
#include "WidgetTestSupport.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>

using namespace widgettest;

namespace {

// Shared by the window's palette and the contact sheet's fill, so that both pictures have the same
// background.
const QColor kPanel(32, 35, 40);

QPalette panelPalette() {
    QPalette pal;
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, QColor(214, 218, 224));
    return pal;
}

// Builds a dark read-out 11 pixels high, which leaves room for the 9-pixel font. The order counts:
// size, palette and font are settled before updateErasePixmap() is called.
CLabelDisplay* valueLabel(QWidget* parent, int width) {
    auto* label = new CLabelDisplay(parent);
    label->setFixedSize(width, 11);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, QColor(120, 230, 140));
    label->setPalette(pal);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(9);
    label->setFont(font);
    label->updateErasePixmap();
    return label;
}

class ScreenshotTest : public WidgetTest {};

// Puts eight dials and a fader in one window, writes values to channel 2 and assigns the window to
// that channel. The picture therefore shows values that came through the binding, next to dials
// that were set by hand.
TEST_F(ScreenshotTest, KnobsFaderAndLabelsOfAnInputChannel) {
    window->setPalette(panelPalette());
    window->setAutoFillBackground(true);
    auto* grid = new QGridLayout(window.get());
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    struct Knob {
        const char* caption;
        const char* image;
        const char* address;
        int table;
        int value;
    };
    // A row with an address is driven by memory, and its last number is not used. A row with
    // nullptr is a free dial that starts at that number, in a range of 0 to 100.
    const Knob knobs[] = {
        {"GAIN", "k9rx_rack_knob_ha_61.png", "FEkInputHA/kHAGain", 0, 0},
        {"PAN", "k9rx_slch_knob_pan_61.png", "FEkInputPan/kChannelPan", 2, 0},
        {"FADER", "k9rx_slch_knob_eq_61.png", "FEkInputFader/kFader", 3, 0},
        {"DIRECT", "k9rx_slch_knob_dyna_att_61.png", "FEkInputDirectOut/kDirectOutLevel", 3, 0},
        {"LOW", "k9rx_slch_knob_eq_61.png", nullptr, 0, 10},
        {"MID", "k9rx_slch_knob_eq_61.png", nullptr, 0, 35},
        {"HIGH", "k9rx_slch_knob_eq_61.png", nullptr, 0, 80},
        {"OFF", "k9rx_slch_knob_pan_61.png", nullptr, 0, 60},
    };
    std::vector<CDial*> dials;
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(knobs[i].caption), window.get());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(8);
        font.setBold(true);
        caption->setFont(font);
        caption->setAlignment(Qt::AlignCenter);
        // Four knobs make a block of four grid rows: caption, dial, value and a spare row. Knob 5
        // gives row 4 and column 1, so its dial lies in row 5 and its value in row 6.
        const int row = (i / 4) * 4, column = i % 4;
        grid->addWidget(caption, row, column, Qt::AlignHCenter);
        auto* d = new CDial(window.get());
        d->setCombinedImage(QPixmap(QStringLiteral(":/img/") + QString::fromLatin1(knobs[i].image)));
        d->setnSubImages(61);
        d->setTableId(knobs[i].table);
        d->polish();
        grid->addWidget(d, row + 1, column, Qt::AlignHCenter);
        auto* label = valueLabel(window.get(), 48);
        grid->addWidget(label, row + 2, column, Qt::AlignHCenter);
        // Connected before the address is given, so that text sent while the dial binds or updates
        // reaches the label.
        QObject::connect(d, &CDial::textualValueChange, label, &CLabelDisplay::setText);
        if (knobs[i].address) {
            d->setNamedAddress(QString::fromLatin1(knobs[i].address));
        } else {
            // No parameter feeds this dial, so range, value and text are given by hand. The label
            // is written directly, which makes the picture independent of whether setValue()
            // signals a text.
            d->setRange(0, 100);
            d->setValue(knobs[i].value);
            label->setText(QString::number(knobs[i].value));
        }
        dials.push_back(d);
    }
    // The indexes follow the table above: 6 is HIGH, drawn inverted, and 7 is OFF, drawn disabled.
    // Reordering the table means changing these lines too.
    dials[6]->setInverted(true);
    dials[7]->setEnabled(false);
    dials[7]->findChildren<QWidget*>();

    auto* fader = new CFader(window.get());
    fader->setThumbImage(QPixmap(QStringLiteral(":/img/k9rx_slch_knob_fader.png")));
    fader->setPixmap(QPixmap(QStringLiteral(":/img/k9rx_slch_bak_fader_track.png")));
    fader->setFlipValues(true);
    fader->setTableId(3);
    fader->setFixedSize(22, 220);
    // The same address and table as the FADER dial, so one written value moves both widgets.
    fader->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
    // Spans rows 0 to 7 beside both knob blocks, which leaves row 8 of this column for its value.
    grid->addWidget(fader, 0, 4, 8, 1, Qt::AlignHCenter);
    auto* faderValue = valueLabel(window.get(), 48);
    grid->addWidget(faderValue, 8, 4, Qt::AlignHCenter);
    QObject::connect(fader, &CFader::textualValueChange, faderValue, &CLabelDisplay::setText);
    // As wide as the four knob labels and the three gaps between them: 4 * 48 + 3 * 10 = 222
    // pixels. The 10 has to match the horizontal spacing set below.
    auto* name = valueLabel(window.get(), 48 * 4 + 10 * 3);
    name->setText(QStringLiteral("CH 3  VOCAL"));
    grid->addWidget(name, 8, 0, 1, 4);
    // Rows 3 and 7 are the spare rows of the two knob blocks. They take up the extra height that
    // the 220-pixel fader forces on the grid, so captions and dials stay close together.
    grid->setRowStretch(3, 1);
    grid->setRowStretch(7, 1);
    grid->setHorizontalSpacing(10);

    set(elem::kInputHA, param::kInputHA::kHAGain, 2, 40);
    set(elem::kInputPan, param::kInputPan::kChannelPan, 2, 20);
    set(elem::kInputFader, 0, 2, 823);
    set(elem::kInputDirectOut, param::kInputDirectOut::kDirectOutLevel, 2, 600);
    // Channel 2 is the one the values above were written to. Another number here would bind the
    // widgets to parameters this test has not set.
    EXPECT_EQ(api->MAPI_assignServer(window.get(), 2), 0);
    // Delivers the queued updates now, since no event loop runs in the test. The size hint and the
    // value check below come after it.
    QCoreApplication::sendPostedEvents();
    fader->polish();
    window->resize(window->sizeHint());
    // 823 was written to memory and not to the widget, so this shows that the fader is bound to
    // the right channel.
    EXPECT_EQ(fader->value(), 823);
    const QString path = K9Screenshot::save(window.get(), QStringLiteral("widgets_input_channel"), 3);
    EXPECT_FALSE(path.isEmpty());
}

// Draws one row for each manifest entry, with its text on the left and a sample of its frames on
// the right, so that a bad strip can be spotted by eye.
TEST_F(ScreenshotTest, ContactSheetOfTheGeneratedStrips) {
    ImageGen::Manifest manifest;
    QString error;
    ASSERT_TRUE(ImageGen::readManifest(QStringLiteral(K9RX_IMAGE_MANIFEST), &manifest, &error));
    // Each strip: its name, then up to 12 of its frames side by side (evenly picked).
    const int rowHeight = 60;
    // The 24 extra pixels are a margin of 12 above and below the rows. Ten images give 24 + 600 =
    // 624 pixels.
    QImage sheet(980, 24 + rowHeight * manifest.images.size(), QImage::Format_ARGB32);
    sheet.fill(kPanel);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    p.setFont(font);
    int y = 12;
    for (const ImageGen::ImageEntry& e : manifest.images) {
        const QImage strip(QStringLiteral(":/img/") + e.name);
        p.setPen(QColor(170, 176, 186));
        p.drawText(QRect(10, y, 250, rowHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("%1\n%2x%3, %4 frames")
                       .arg(e.name)
                       .arg(e.frame.width())
                       .arg(e.frame.height())
                       .arg(e.frames));
        const int shown = std::min(e.frames, 12);
        // The smallest of three limits wins: double size, the row height less 6, and 600 pixels
        // for the whole row. For 12 frames of 40 by 40 these are 2.0, 1.35 and about 1.14, so the
        // cells become 45 pixels wide.
        const double scale = std::min(
            {2.0, double(rowHeight - 6) / e.frame.height(), 600.0 / (shown * (e.frame.width() + 4))});
        int x = 270;
        for (int i = 0; i < shown; ++i) {
            // Spreads the picks from the first frame to the last. With 61 frames and 12 shown, i =
            // 1 gives frame 5 and i = 11 gives frame 60. A single frame takes the other branch,
            // which avoids dividing by zero.
            const int f = shown > 1 ? i * (e.frames - 1) / (shown - 1) : 0;
            // Frames are stacked from top to bottom in the strip, so frame f starts at f times the
            // frame height.
            const QImage cell = strip.copy(0, f * e.frame.height(), e.frame.width(), e.frame.height());
            // At least one pixel each way, so that a very thin frame does not shrink to an empty
            // rectangle.
            const QSize size(std::max(1, int(e.frame.width() * scale)),
                             std::max(1, int(e.frame.height() * scale)));
            p.drawImage(QRect(QPoint(x, y + (rowHeight - size.height()) / 2), size), cell);
            x += size.width() + 6;
        }
        y += rowHeight;
    }
    // Ends painting before the image is converted below; otherwise the painter would stay active
    // on the sheet until the function returns.
    p.end();
    QLabel view;
    view.setPixmap(QPixmap::fromImage(sheet));
    view.resize(sheet.size());
    EXPECT_FALSE(K9Screenshot::save(&view, QStringLiteral("widgets_strip_contact_sheet")).isEmpty());
}

} // namespace
