// One picture of the container widgets for a person to look at: coloured tabs, a tab dialog, a
// list view with header and a selected range, a spin box, a half-open sliding panel, rounded
// frames, a cursor label, a head-amp dial with its phantom button and a multi-state display.
#include "C48V.h"
#include "CAnimMenu.h"
#include "CCursorLabel.h"
#include "CDWTabWidget.h"
#include "CFrame.h"
#include "CHADial.h"
#include "CSpinBox.h"
#include "CStateDisplayMulti.h"
#include "CTabDialog.h"
#include "FakeEditorServices.h"
#include "ListViewContent.h"
#include "ListViewHeader.h"
#include "ListViewICellFactory.h"
#include "ListViewTextCell.h"
#include "Screenshot.h"
#include "WidgetTestSupport.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>

using namespace widgettest;

namespace {

const QColor kPanel(32, 35, 40);

// Builds the cells on request: row 4 gives "5" in column 0 and "Scene 05" in the other. The cell
// is new on each call and the factory keeps no pointer to it.
class RowFactory : public ListView::ICellFactory {
public:
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override {
        const QString text = pos.column == 0
                                 ? QString::number(pos.row + 1)
                                 : QStringLiteral("Scene %1").arg(pos.row + 1, 2, 10, QLatin1Char('0'));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(11);
        return new ListView::TextCell(text, Qt::AlignLeft | Qt::AlignVCenter, f, ListView::TextCellPalette());
    }
};

// Placed by coordinates, as this window has no layout. Captions are made before the window is
// shown, so they appear together with it.
QLabel* caption(QWidget* parent, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(214, 218, 224));
    l->setPalette(pal);
    l->move(x, y);
    return l;
}

// Repeats one half of a two-frame lamp, the lower half when lit. A lamp 20 high and 18 items give
// a picture of 180.
QPixmap bands(const QPixmap& lamp, int items, bool lit) {
    const int h = lamp.height() / 2;
    QPixmap out(lamp.width(), h * items);
    out.fill(Qt::transparent);
    QPainter p(&out);
    for (int i = 0; i < items; ++i)
        p.drawPixmap(QPoint(0, i * h), lamp, QRect(0, lit ? h : 0, lamp.width(), h));
    return out;
}

// The two pages of the dialog are told apart by these identifiers, so they must differ.
const K_GUID kPageA(0x10000001, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);
const K_GUID kPageB(0x10000002, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2);

// Everything stands at fixed coordinates in one window of 1180 by 720, so a new widget needs a
// free area of its own. The only check is that the picture was saved; the looks are judged by eye.
TEST_F(WidgetTest, ContainerWidgets) {
    window->resize(1180, 720);
    QPalette pal = window->palette();
    pal.setColor(QPalette::Window, kPanel);
    // Light texts on the dark panel, as the editor windows give their widgets.
    pal.setColor(QPalette::WindowText, QColor(214, 218, 224));
    window->setPalette(pal);
    window->setAutoFillBackground(true);

    caption(window.get(), QStringLiteral("Coloured tabs"), 10, 4);
    auto* tabs = new CDWTabWidget(window.get());
    tabs->setGeometry(10, 22, 680, 110);
    tabs->setEnblFontColor(Qt::white);
    tabs->setDisablFontColor(QColor(150, 152, 160));
    tabs->setTitleString(QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT"));
    // The current tab takes the page's colour and joins it.
    QPalette page = tabs->palette();
    page.setColor(QPalette::Window, QColor(20, 64, 112));
    tabs->setPalette(page);
    tabs->changeTab(1);

    FakeEditorServices services;
    caption(window.get(), QStringLiteral("Tab dialog"), 10, 140);
    auto* dialog = new NSTabCommon::CTabDialog(2, &services, window.get(), "Meter");
    dialog->AddPage(kPageA, QStringLiteral("INPUT METER"));
    dialog->AddPage(kPageB, QStringLiteral("OUTPUT METER"));
    dialog->setGeometry(10, 158, 711, 330);
    // The meter window's colours.
    dialog->setDisablFontColor(QColor(102, 102, 102));
    dialog->setDisablTabColor(QColor(0, 0, 0));
    dialog->setPageColor(QColor(51, 51, 51), false);
    dialog->setPaletteBackgroundColor(QColor(102, 102, 102));
    dialog->showPage(-2);
    // Looks for the editor inside the second page's container. When no editor was created the
    // pointer is null and just the caption is left out.
    if (QWidget* page = dialog->pageContainer(1)->findChild<QWidget*>())
        caption(page, QStringLiteral("the OUTPUT METER editor, opened on first show"), 20, 20);

    caption(window.get(), QStringLiteral("List view"), 740, 4);
    auto* header = new ListViewHeader(window.get());
    header->setGeometry(740, 22, 220, 22);
    header->setFrameShape(QFrame::NoFrame);
    // The columns of 40 and 160 must agree with those of the list below, or the titles would not
    // stand over their cells.
    header->setup({{QStringLiteral("No."), 40}, {QStringLiteral("TITLE"), 160}}, QMargins(), QSize(40, 20), 0,
                  2);
    auto* list = new ListView(window.get());
    list->setGeometry(740, 46, 220, 440);
    RowFactory factory;
    // Twenty rows and two columns start with cells 40 wide; the next call widens column 1 to the
    // header's 160.
    list->setup({20, 2}, QMargins(), QSize(40, 18), 3, 2, factory);
    list->setColWidth(1, 160);
    // Rows count from 0, so the marked ones carry the numbers 5 to 8 in the first column.
    list->setSelectedRows({4, 5, 6, 7});

    caption(window.get(), QStringLiteral("Spin box"), 980, 4);
    auto* spin = new CSpinBox(window.get());
    spin->setGeometry(980, 22, 80, 22);
    // These rectangles are relative to the spin box: the label takes 60 of its 80 pixels, and the
    // two buttons of 10 stand to the right with a gap of 2 between them, filling the height of 22.
    spin->setLabelGeometry(QRect(0, 0, 60, 22));
    spin->setUpButtonGeometry(QRect(62, 0, 16, 10));
    spin->setDownButtonGeometry(QRect(62, 12, 16, 10));
    spin->setUpButtonCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_spin_btn_up.png")));
    spin->setDownButtonCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_spin_btn_down.png")));
    // The limit is raised before the value is set, so that 120 lies inside the range.
    spin->setMaxValue(9999);
    spin->setValue(120);

    caption(window.get(), QStringLiteral("Head amp"), 980, 60);
    auto* gain = new CHADial(window.get());
    gain->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_rack_knob_ha_61.png")));
    gain->setnSubImages(61);
    gain->move(980, 80);
    gain->polish();
    // The range of 0 to 60 has 61 values, one for each of the 61 frames in the strip.
    gain->setRange(0, 60);
    gain->setValue(40);
    auto* phantom = new C48V(window.get());
    phantom->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_ha_btn_48v.png")));
    phantom->setnSubImages(4);
    phantom->setGeometry(1012, 86, 24, 11);
    phantom->polish();
    phantom->setChecked(true);

    caption(window.get(), QStringLiteral("Multi-state"), 1080, 60);
    const QPixmap lamp(QStringLiteral(":/img/k9rx_state_lamp.png"));
    auto* state = new CStateDisplayMulti(window.get(), "multi");
    // The lit and the unlit picture need the same number of bands as the state count, here 18,
    // since a band is picked by its position.
    state->setImgOnList(bands(lamp, 18, true));
    state->setImgOffList(bands(lamp, 18, false));
    state->setTtlNumber(18);
    state->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    state->move(1080, 80);

    caption(window.get(), QStringLiteral("Sliding panel, half open"), 10, 500);
    auto* panel = new CAnimMenu(window.get());
    panel->setCloseImage(QPixmap(QStringLiteral(":/img/k9rx_revb_ReverbHallParamsClose.png")));
    panel->setMoveImage(QPixmap(QStringLiteral(":/img/k9rx_revb_ReverbParamsMoveHall.png")));
    panel->move(10, 518);
    panel->startAnimation();
    // Stepping the animation 25 times by hand stops the panel at the same place in each run,
    // whatever the speed of the machine.
    for (int i = 0; i < 25; ++i)
        panel->animProc();

    caption(window.get(), QStringLiteral("Rounded frames"), 330, 500);
    // Three roundings side by side: equal on both axes, stronger in y than in x, and none, which
    // leaves square corners.
    const struct {
        uint x, y;
        QColor inside;
    } frames[] = {{25, 25, QColor(60, 64, 74)}, {10, 40, QColor(28, 60, 90)}, {0, 0, QColor(60, 64, 74)}};
    for (int i = 0; i < 3; ++i) {
        auto* f = new CFrame(window.get());
        // A step of 110 with frames 100 wide leaves 10 between them, at x = 330, 440 and 550.
        f->setGeometry(330 + i * 110, 518, 100, 70);
        f->setLineWidth(2);
        f->setFrameShape(QFrame::Box);
        QPalette fp = f->palette();
        fp.setColor(QPalette::WindowText, QColor(150, 156, 166));
        f->setPalette(fp);
        f->setxRnd(frames[i].x);
        f->setyRnd(frames[i].y);
        QColor inside = frames[i].inside;
        f->setinsideColor(inside);
    }

    caption(window.get(), QStringLiteral("Cursor label"), 680, 500);
    // Five cells of 20 by 12 make the 100 by 12 given as geometry below.
    auto* cursor = new CCursorLabel(window.get(), "hdr", QStringLiteral(":/img/k9rx_grid_hdr_bg.png"),
                                    QStringLiteral(":/img/k9rx_grid_hdr_cursor.png"), 5, 20, 12,
                                    QStringLiteral("20"), true, 0, 0);
    cursor->setGeometry(680, 518, 100, 12);
    cursor->setCursor(2);

    // The gain is stored before the display is assigned to channel 0, so the binding already finds
    // it. The other widgets in this picture got their values directly and need no channel.
    api->MAPI_setIndParam(elem::kInputHA, param::kInputHA::kHAGain, 0, 0xB5, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::eNoPostAction);
    api->MAPI_assignServer(state, 0);
    window->show();
    // An empty name means that the picture could not be written.
    const QString file = K9Screenshot::save(window.get(), QStringLiteral("container_widgets"));
    EXPECT_FALSE(file.isEmpty());
}

} // namespace
