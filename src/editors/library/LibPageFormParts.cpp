/*
 * Creates the widgets the page forms share and gives them their common look and behaviour. Each
 * builder makes its widget under the parent passed in, so Qt deletes it together with that parent
 * and the form keeps plain pointers. buildFileSection puts frame and button together into a
 * finished section and writes the results straight into the form's own members.
 */
#include "LibPageFormParts.h"

#include "CFrame.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "ListView.h"
#include "ListViewHeader.h"
#include "PixmapUtilities.h"

#include <QGridLayout>

namespace LibPageForm {

namespace {

const QColor kFrameInside(102, 102, 102);
const char kPageDotFont[] = "Dewarden Dot Font 1";
const char kDisplayFont[] = "Dewarden Big Font";

// Both scroll bars are off because the form places separate scroll bars outside the lists.
void noScrollBars(QAbstractScrollArea* area) {
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

QGridLayout* setupPage(QWidget* page, const char* defaultName, int width, int height, int minimumHeight) {
    // A name the caller has already set is kept, so lookups by that name go on working.
    if (page->objectName().isEmpty())
        page->setObjectName(QString::fromLatin1(defaultName));
    page->resize(width, height);
    // Qt enlarges a widget that is below its minimum, so a height of 567 with a minimum of 576
    // ends up as 576.
    page->setMinimumSize(width, minimumHeight);
    page->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    QFont pageFont = page->font();
    pageFont.setFamily(QString::fromLatin1(kPageDotFont));
    page->setFont(pageFont);
    page->setWindowTitle(QStringLiteral("Scene"));

    // Passing the page to the constructor installs the grid as its layout and makes the page its
    // owner; the page must not have a layout yet.
    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    return grid;
}

// The roundings are cast to unsigned, so a negative value would turn into a very large one.
CFrame* frame(QWidget* parent, const char* name, int xRnd, int yRnd) {
    auto* made = new CFrame(parent, name);
    made->setxRnd(static_cast<uint>(xRnd));
    made->setyRnd(static_cast<uint>(yRnd));
    made->setinsideColor(kFrameInside);
    return made;
}

COnOffButton* button(QWidget* parent, const char* name, const QRect& place, const char* image, int frames,
                     bool swapped, bool disableImage, bool keepShownDisabled) {
    auto* b = new COnOffButton(parent, name);
    b->setGeometry(place);
    // Without a focus policy a click on the button leaves the keyboard focus where it was, for
    // instance in a list.
    b->setFocusPolicy(Qt::NoFocus);
    b->setHasDisableImage(disableImage);
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(frames);
    b->setImagesSwapped(swapped);
    b->setText(QString());
    // keepShownDisabled has no effect unless disableImage is set too.
    if (disableImage && keepShownDisabled)
        b->setDisableAutoHide(true);
    return b;
}

ListViewHeader* listHeader(QWidget* parent, const char* name) {
    auto* header = new ListViewHeader(parent);
    header->setObjectName(QString::fromLatin1(name));
    header->setFocusPolicy(Qt::NoFocus);
    noScrollBars(header);
    return header;
}

// Unlike the header, a list takes the focus when clicked and accepts drops.
ListView* list(QWidget* parent, const char* name) {
    auto* made = new ListView(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setFocusPolicy(Qt::ClickFocus);
    made->setAcceptDrops(true);
    noScrollBars(made);
    return made;
}

// The struct is passed by value, but its members are references to pointers, so each assignment
// below fills the caller's pointer. The frame has to come first, since the display and the buttons
// are its children.
void buildFileSection(QWidget* page, const char* frameName, FileSection parts) {
    parts.frame = frame(page, frameName, 2, 8);
    parts.frame->setFixedSize(470, 35);
    parts.display = new CLabelDisplay(parts.frame, "lblDisplay");
    // Places are relative to the frame. The display ends at 194 and the first button starts at
    // 198; the buttons then follow every 43 pixels, 39 wide with a gap of 4. The wider last one
    // ends at 390, inside the fixed width of 470.
    parts.display->setGeometry(8, 8, 186, 19);
    parts.display->setFont(QFont(QString::fromLatin1(kDisplayFont)));
    parts.display->setMargin(2);
    parts.display->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    parts.open = button(parts.frame, "onoffFileOpen", QRect(198, 12, 39, 13), ":/img/k9rx_scen_btn_open.png",
                        3, true, false);
    parts.close = button(parts.frame, "onoffFileClose", QRect(241, 12, 39, 13),
                         ":/img/k9rx_scen_btn_close.png", 3, true, false);
    parts.save = button(parts.frame, "onoffFileSave", QRect(284, 12, 39, 13), ":/img/k9rx_scen_btn_save.png",
                        3, true, false);
    parts.saveAs = button(parts.frame, "onoffFileSaveAs", QRect(327, 12, 63, 13),
                          ":/img/k9rx_scen_btn_saveas.png", 3, true, false);
}

} // namespace LibPageForm
