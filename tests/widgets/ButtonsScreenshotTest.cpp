// Renders the button family bound to the memory: on/off looks, a selector row, a selection button
// with its grid open, an open pull-down, radio buttons, select keys mid-blink and a bit display.
#include "CMenuObject.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "CPullDownMenu.h"
#include "CRadioButton.h"
#include "CSelectButton.h"
#include "FontMap.h"
#include "Screenshot.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"
#include "WidgetTestSupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace widgettest;

namespace {

// Fills both the window and the composed sheet, so that the area around the pop-ups blends with
// the panel.
const QColor kPanel(32, 35, 40);
constexpr int kMargin = 12;

// A name missing from the resources gives a null pixmap and no error; such a button would simply
// lack its picture.
QPixmap strip(const char* name) {
    return QPixmap(QStringLiteral(":/img/") + QString::fromLatin1(name));
}

// Eight bands of one lamp frame stacked: the on or off picture of a group display.
QPixmap bands(int frame) {
    const QPixmap lamp = strip("k9rx_st_lamp_group.png");
    // The lamp strip holds two frames, one above the other. With a lamp 20 high, h is 10, the
    // result is 80 high, and frame 1 is copied from y = 10 into each of the eight bands.
    const int h = lamp.height() / 2;
    QPixmap image(lamp.width(), h * 8);
    image.fill(Qt::transparent);
    QPainter p(&image);
    for (int i = 0; i < 8; ++i)
        p.drawPixmap(0, i * h, lamp, 0, frame * h, lamp.width(), h);
    return image;
}

// The size is set in pixels, not points, so that the captions do not grow with the screen's
// resolution.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);
    label->setFont(font);
    return label;
}

// The frame count has to match the strip, since it tells the button how to cut the picture. polish
// comes last, when picture, count and size are all known.
COnOffButton* onOff(QWidget* parent, const char* image, int frames) {
    auto* b = new COnOffButton(parent);
    b->setCombinedImage(strip(image));
    b->setnSubImages(frames);
    b->setFixedSize(24, 11);
    b->polish();
    return b;
}

// Adds nothing to the fixture; it gives these tests a group name of their own.
class ButtonsScreenshotTest : public WidgetTest {};

// Runs in a fixed order: build the widgets, fill the memory, show and bind, settle the layout and
// the blink phase, open the pop-ups, then paint everything into one sheet.
TEST_F(ButtonsScreenshotTest, ButtonFamilyWithOpenPopups) {
    QPalette pal;
    pal.setColor(QPalette::Window, kPanel);
    pal.setColor(QPalette::WindowText, QColor(214, 218, 224));
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    auto* form = new QWidget(window.get());
    auto* grid = new QGridLayout(form);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Adds one captioned row and hands back its box and layout. The caption uses the current row
    // and the box then advances it, so the two calls must keep this order.
    auto line = [&](const QString& text) {
        grid->addWidget(caption(text, form), row, 0);
        auto* box = new QWidget(form);
        auto* layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        grid->addWidget(box, row++, 1, Qt::AlignLeft);
        return std::make_pair(box, layout);
    };

    // On/off looks: on, off, pressed, disabled with its frame, disabled greyed.
    auto [switches, switchRow] = line(QStringLiteral("on / off / pressed / disabled / grey"));
    // The indexes follow the caption from left to right; looks[1] is left untouched as the plain
    // off state. Items 3 and 4 are both disabled and differ in setHasDisableImage: without it the
    // button is greyed instead of showing a frame of its own.
    COnOffButton* looks[5];
    for (int i = 0; i < 5; ++i) {
        looks[i] = onOff(switches, "k9rx_slch_btn_mute.png", 4);
        switchRow->addWidget(looks[i]);
    }
    looks[0]->setChecked(true);
    looks[2]->setClicked(true);
    looks[3]->setHasDisableImage(true);
    looks[3]->setEnabled(false);
    looks[4]->setChecked(true);
    looks[4]->setEnabled(false);

    // A selector row on one parameter.
    auto [selectors, selectorRow] = line(QStringLiteral("selector row"));
    const char* selectorImages[] = {"k9rx_slch_btn_st.png", "k9rx_slch_btn_mono.png",
                                    "k9rx_slch_btn_lcr.png"};
    for (int i = 0; i < 3; ++i) {
        COnOffButton* b = onOff(selectors, selectorImages[i], 3);
        // The three buttons share one parameter and stand for 1, 2 and 3. The memory gets 1
        // further down, which matches the first button.
        b->setBoolClipValue(i + 1);
        b->setNamedAddress(QStringLiteral("00kSceneSurroundMode/kSurroundMode"));
        selectorRow->addWidget(b);
    }

    // Radio buttons.
    auto [radios, radioRow] = line(QStringLiteral("radio buttons (B)"));
    const char* radioImages[] = {"k9rx_fx_radio_a.png", "k9rx_fx_radio_b.png", "k9rx_fx_radio_c.png"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new CRadioButton(radios);
        r->setCombinedImage(strip(radioImages[i]));
        r->setnSubImages(3);
        r->setFixedSize(18, 11);
        // These count from 0 on the same parameter, so the stored 1 matches the second radio
        // button, not the first.
        r->setOnValue(i);
        r->setNamedAddress(QStringLiteral("00kSceneSurroundMode/kSurroundMode"));
        radioRow->addWidget(r);
    }

    // Select keys of channels 1 to 6 (one strip each); channel 5 selected, its pair partner blinks.
    auto [selects, selectRow] = line(QStringLiteral("select keys 0-5: 5 selected, 4 blinking (lit)"));
    std::vector<std::pair<QWidget*, int>> strips;
    for (int ch = 0; ch < 6; ++ch) {
        // A channel is assigned to a container and reaches the widgets in it, so each key needs a
        // holder of its own to have its own channel.
        auto* holder = new QWidget(selects);
        holder->setFixedSize(24, 11);
        auto* b = new CSelectButton(holder);
        b->setCombinedImage(strip("k9rx_st_btn_sel.png"));
        b->setnSubImages(3);
        // The layout manages only the holder. The key inside has to be given the same 24 by 11 by
        // hand.
        b->resize(24, 11);
        b->setNamedAddress(QStringLiteral("FEkBackupKeySelect/kKeySelectSelCh"));
        b->polish();
        selectRow->addWidget(holder);
        // Kept for later, because the holders are assigned one by one after the whole form.
        strips.push_back({holder, ch});
    }

    // Group bands and a state lamp.
    auto [displays, displayRow] = line(QStringLiteral("groups 2 and 7 / state"));
    // One widget shows eight parameters, a band for each. The memory sets indexes 1 and 6 on
    // channel 3, which are groups 2 and 7 when counted from 1 as in the caption.
    auto* groups = new StateDisplayBit(displays);
    groups->setnSubImages(8);
    groups->setMultiMode(true);
    groups->setCombinedOnImage(bands(1));
    groups->setCombinedOffImage(bands(0));
    groups->setNamedAddress(QStringLiteral("FEkInputDCA/kDCAAssign1"));
    displayRow->addWidget(groups);
    auto* lamp = new StateDisplayWidget(displays);
    lamp->setCombinedImage(strip("k9rx_slch_lamp_state.png"));
    lamp->setnSubImages(2);
    lamp->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
    lamp->polish();
    displayRow->addWidget(lamp);

    // A selection button (its grid is opened below) and a pull-down menu.
    auto [choosers, chooserRow] = line(QStringLiteral("selection / pull-down"));
    auto* popup = new CPopup(choosers);
    QStringList inputs;
    for (int i = 1; i <= 13; ++i)
        inputs << QStringLiteral("IN %1").arg(i);
    // The labels travel as one string split at semicolons, so a label must not contain one.
    popup->setLabels(inputs.join(QLatin1Char(';')));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(9);
    popup->setFont(small);
    popup->setFixedSize(60, 16);
    popup->setNamedAddress(QStringLiteral("FEkInputPan/kChannelPan"));
    chooserRow->addWidget(popup);
    // The pull-down stands right of where the grid opens.
    chooserRow->addSpacing(13 * 38 / 2 + 20);
    // The gap before this menu is 13 * 38 / 2 + 20 = 267 pixels, which leaves the space for the
    // open grid so that the two pop-ups do not cover each other.
    auto* pullDown = new CPullDownMenu(choosers);
    pullDown->setFont(small);
    pullDown->menu()->setFont(small);
    pullDown->setFixedSize(80, 16);
    pullDown->setNamedAddress(QStringLiteral("FEkInputLCR/kLCRControl"));
    chooserRow->addWidget(pullDown);
    chooserRow->addSpacing(0);

    // The spacing of 70 below the form belongs to the window's size hint, so the later resize
    // keeps that room.
    auto* outer = new QVBoxLayout(window.get());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(form);
    outer->addSpacing(70); // room for the open grid below the selection button

    set(elem::kSceneSurroundMode, 0, 0, 1);
    set(elem::kInputPan, param::kInputPan::kChannelPan, 3, -63 + 5);
    set(elem::kInputLCR, param::kInputLCR::kLCRControl, 3, 1);
    set(elem::kInputDCA, 1, 3, 1);
    set(elem::kInputDCA, 6, 3, 1);
    set(elem::kInputOn, 0, 3, 1);
    set(elem::kInputPair, 0, 4, 1);
    set(elem::kInputPair, 0, 5, 1);
    set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, 5);
    // The entries are in place before the channel is assigned, so the binding finds a filled menu.
    pullDown->setMenuItemList(QStringLiteral("Swiss 70;Swiss 78;Swiss 85;America 70;R&B"));
    window->show();
    // Channel 3 is the one filled above. This call covers the whole form, the select key holders
    // included, so the loop that gives each holder its own channel has to come after it.
    api->MAPI_assignServer(form, 3);
    for (auto& [holder, ch] : strips)
        api->MAPI_assignServer(holder, ch);
    // Delivers the pending refreshes first; the size hint is then taken from widgets that already
    // show their bound state.
    QCoreApplication::sendPostedEvents();
    window->resize(window->sizeHint());
    QCoreApplication::processEvents();

    // Mid-blink: the shared phase lit.
    bool phase = false;
    // The phase is read and toggled only if unlit. The picture thus does not depend on how often
    // the blink timer has already run.
    api->MAPI_blinkingTimer(&phase, nullptr);
    if (!phase)
        QMetaObject::invokeMethod(api->MAPI_qself(), "toggleBlinkOnOffState");
    // Binding, refreshing and blinking only display values; a write up to here would mean that a
    // widget had changed the memory unasked.
    EXPECT_TRUE(api->writes().empty());

    // Only a press is sent: it opens the grid, which stays open for the picture until cancel is
    // called at the end.
    QTest::mousePress(popup, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CPopupItem* open = popup->PopupItem();
    ASSERT_NE(open, nullptr);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(open->cell(9), &enter); // the mouse over IN 10
    pullDown->popup();
    ASSERT_TRUE(pullDown->menu()->isVisible());

    // The pop-ups are windows of their own: compose them over the window where they stand.
    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect gridRect(open->pos() - origin, open->size());
    const QRect menuRect(pullDown->menu()->pos() - origin, pullDown->menu()->size());
    // A margin round everything, so that no pop-up's edge falls on the picture's edge.
    const QRect all = QRect(QPoint(0, 0), window->size())
                          .united(gridRect)
                          .united(menuRect)
                          .adjusted(0, 0, kMargin, kMargin);
    QImage sheet(all.size(), QImage::Format_ARGB32);
    sheet.fill(kPanel);
    QPainter p(&sheet);
    // A pop-up may reach past the left or top edge, which makes the corner of the united area
    // negative. If it is at x = -5, the window is drawn at 5 and that pop-up at 0, so nothing is
    // cut off.
    p.drawPixmap(-all.topLeft(), window->grab());
    p.drawPixmap(gridRect.topLeft() - all.topLeft(), open->grab());
    p.drawPixmap(menuRect.topLeft() - all.topLeft(), pullDown->menu()->grab());
    // The painter has to let go of the image before it is turned into a pixmap.
    p.end();
    // The screenshot helper takes a widget, so the finished sheet is put into a label of exactly
    // its size.
    QLabel view;
    view.setPixmap(QPixmap::fromImage(sheet));
    view.resize(sheet.size());
    EXPECT_FALSE(K9Screenshot::save(&view, QStringLiteral("widgets_buttons_and_popups"), 2).isEmpty());
    // Both pop-ups are separate windows and are closed by hand, so that neither is left open for
    // the next test.
    pullDown->menu()->close();
    popup->cancel();
}

// The master window's channel select key with its grid open: the selected-channel names in the
// dot font (8 points, enlarged by a quarter as in every editor window), eight columns of cells of
// 50 by 16, CH06 selected and the mouse over MATRIX1.
TEST_F(ButtonsScreenshotTest, ChannelSelectGridOpen) {
    // Comes before the dot font is requested below, so that the substitution is known when the
    // name is resolved.
    FontMap::installSubstitutions();
    QPalette pal;
    pal.setColor(QPalette::Window, kPanel);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    auto* key = new CPopup(window.get());
    key->setCombinedImage(strip("k9rx_mstr_btn_select.png"));
    key->setnSubImages(3);
    key->setGeometry(10, 10, 24, 11);
    QFont dot(QStringLiteral("Dewarden Dot Font 1"));
    // 8 points enlarged by a quarter: 8 * 1.25 = 10.
    dot.setPointSize(10);
    key->setFont(dot);
    key->setColumnsCount(8);
    key->setLabelSize(QSize(50, 16));
    QStringList names;
    // The grid is built from these names, so the test stops here when the list cannot be read.
    ASSERT_EQ(api->MAPI_stringList(23, &names), 0);
    key->setLabels(names.join(QLatin1Char(';')));
    // This key has no address and no channel; its selection is given directly. The index counts
    // from 0, so 5 is CH06.
    key->setRawSelection(5);
    // Eight columns at 51 pixels, one more than the cell width, plus 40 make a window 448 wide.
    window->resize(8 * 51 + 40, 260);
    window->show();
    QCoreApplication::processEvents();

    QTest::mousePress(key, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    CPopupItem* open = key->PopupItem();
    ASSERT_NE(open, nullptr);
    // The cell is found by name, so the test does not depend on the order of the list. A missing
    // name gives -1, which must not reach cell().
    const int matrix1 = int(names.indexOf(QStringLiteral("MATRIX1")));
    ASSERT_GE(matrix1, 0);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(open->cell(matrix1), &enter);

    const QPoint origin = window->mapToGlobal(QPoint(0, 0));
    const QRect gridRect(open->pos() - origin, open->size());
    const QRect all = QRect(QPoint(0, 0), window->size()).united(gridRect).adjusted(0, 0, kMargin, kMargin);
    QImage sheet(all.size(), QImage::Format_ARGB32);
    sheet.fill(kPanel);
    QPainter p(&sheet);
    p.drawPixmap(-all.topLeft(), window->grab());
    p.drawPixmap(gridRect.topLeft() - all.topLeft(), open->grab());
    p.end();
    QLabel view;
    view.setPixmap(QPixmap::fromImage(sheet));
    view.resize(sheet.size());
    EXPECT_FALSE(K9Screenshot::save(&view, QStringLiteral("widgets_channel_select_grid"), 2).isEmpty());
    // Leaving the grid with Escape chooses nothing, and the check that follows confirms that no
    // write came of it.
    QTest::keyClick(open, Qt::Key_Escape);
    EXPECT_TRUE(api->writes().empty());
}

} // namespace
