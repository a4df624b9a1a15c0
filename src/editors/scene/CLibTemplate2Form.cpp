/*
 * Builds the widgets of the scene page in one pass and leaves them in the public pointers that the
 * page works with. The outer grid has the file section in its top row, the file side and the
 * console side below it in columns 0 and 1, and the operation buttons in column 2. Both sides come
 * from the same helper, which is given a table of object names and references to the pointers it
 * must fill, so a change to the helper changes both sides alike.
 */
#include "CLibTemplate2Form.h"

#include "CFrame.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "LibPageFormParts.h"
#include "ListView.h"
#include "ListViewHeader.h"
#include "PixmapUtilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Minimum size of a side's frame, margins included: the grid inside takes 6 pixels at each edge,
// so 357 by 472 leaves at most 345 by 460 for headers, lists and scroll bars.
constexpr int kSideWidth = 357;
constexpr int kSideHeight = 472;
constexpr int kButtonSpacer = 47;

// The scene page's buttons stay shown when disabled.
COnOffButton* sceneButton(QWidget* parent, const char* name, const QRect& place, const char* image,
                          int frames, bool swapped, bool disableImage) {
    return LibPageForm::button(parent, name, place, image, frames, swapped, disableImage, true);
}

// References to the page's own pointers, not copies: assigning w.left in sceneSide sets cListFile
// or cListInternal itself. It is filled by position, and the left and right members have the same
// types, so a swapped pair would still compile.
struct SideWidgets {
    QLabel*& caption;
    CFrame*& frame;
    ListViewHeader*& leftHeader;
    ListViewHeader*& rightHeader;
    ListView*& left;
    ListView*& right;
    QScrollBar*& vertical;
    QScrollBar*& horizontal;
};

// Object names and the caption image for one side, also filled by position. All members are plain
// strings, so the compiler cannot notice a wrong order.
struct SideNames {
    const char* caption;
    const char* image;
    const char* frame;
    const char* leftHeader;
    const char* rightHeader;
    const char* left;
    const char* right;
    const char* vertical;
    const char* horizontal;
};

// One side: its caption image above a frame with two lists under their headers, the vertical bar
// at the right edge and the horizontal bar under the right list.
QWidget* sceneSide(QWidget* parent, const SideNames& n, SideWidgets w) {
    auto* holder = new QWidget(parent);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    w.caption = new QLabel(holder);
    w.caption->setObjectName(QString::fromLatin1(n.caption));
    w.caption->setPixmap(NS_Utilities::loadPixmap(QString::fromLatin1(n.image)));
    w.caption->setAlignment(Qt::AlignCenter);
    w.caption->setMaximumHeight(16);
    column->addWidget(w.caption);

    w.frame = LibPageForm::frame(holder, n.frame, 1, 1);
    w.frame->setMinimumSize(kSideWidth, kSideHeight);
    column->addWidget(w.frame);
    // Column 0 holds the left list, column 1 the right one and column 2 the vertical bar; row 0
    // holds the headers, row 1 the lists and row 2 the horizontal bar.
    auto* grid = new QGridLayout(w.frame);
    grid->setSpacing(0);
    grid->setContentsMargins(6, 6, 6, 6);
    w.leftHeader = LibPageForm::listHeader(w.frame, n.leftHeader);
    w.rightHeader = LibPageForm::listHeader(w.frame, n.rightHeader);
    w.left = LibPageForm::list(w.frame, n.left);
    w.right = LibPageForm::list(w.frame, n.right);
    w.vertical = new QScrollBar(Qt::Vertical, w.frame);
    w.vertical->setObjectName(QString::fromLatin1(n.vertical));
    w.horizontal = new QScrollBar(Qt::Horizontal, w.frame);
    w.horizontal->setObjectName(QString::fromLatin1(n.horizontal));
    grid->addWidget(w.leftHeader, 0, 0);
    grid->addWidget(w.rightHeader, 0, 1);
    grid->addWidget(w.left, 1, 0);
    grid->addWidget(w.right, 1, 1);
    // Placed in the list row only, so the bar is as high as the lists and does not run beside the
    // headers. The horizontal bar likewise sits in column 1 only, because the left list does not
    // scroll sideways.
    grid->addWidget(w.vertical, 1, 2);
    grid->addWidget(w.horizontal, 2, 1);
    return holder;
}

} // namespace

void Ui_CLibTemplate2::setupUi(QWidget* page) {
    // Must come first: everything below is added to this grid.
    gridLayout = LibPageForm::setupPage(page, "CLibTemplate2", kScenePageWidth, kScenePageHeight,
                                        kScenePageMinimumHeight);
    // frame12 is null until this call has filled it, so the call has to precede adding the frame
    // to the grid.
    LibPageForm::buildFileSection(
        page, "frame12",
        {frame12, lblDisplay, onoffFileOpen, onoffFileClose, onoffFileSave, onoffFileSaveAs});
    gridLayout->addWidget(frame12, 0, 0, 1, 2, Qt::AlignLeft);

    const SideNames fileNames{"pixmapLabel2",     ":/img/k9rx_scen_bak_txt_file.png",
                              "frame13",          "cListFileHeader",
                              "cListFileHeader2", "cListFile",
                              "cListFile2",       "sbFileListView",
                              "hsbFileListView"};
    const SideNames consoleNames{"pixmapLabel2_2",
                                 ":/img/k9rx_scen_bak_txt_initialdata.png",
                                 "frame3",
                                 "cListInternalHeader",
                                 "cListInternalHeader2",
                                 "cListInternal",
                                 "cListInternal2",
                                 "sbInternalDataListView",
                                 "hsbInternalDataListView"};
    // Each side spans grid rows 1 and 2, as the button column does, so all three start level under
    // the file section.
    gridLayout->addWidget(sceneSide(page, fileNames,
                                    SideWidgets{pixmapLabel2, frame13, cListFileHeader, cListFileHeader2,
                                                cListFile, cListFile2, sbFileListView, hsbFileListView}),
                          1, 0, 2, 1);
    gridLayout->addWidget(sceneSide(page, consoleNames,
                                    SideWidgets{pixmapLabel2_2, frame3, cListInternalHeader,
                                                cListInternalHeader2, cListInternal, cListInternal2,
                                                sbInternalDataListView, hsbInternalDataListView}),
                          1, 1, 2, 1);

    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    // The fixed gap pushes the button frame down from the top of the sides; the stretch added
    // after the frame takes up the remaining height, so the frame keeps its place when the page
    // grows.
    buttons->addItem(new QSpacerItem(20, kButtonSpacer, QSizePolicy::Minimum, QSizePolicy::Fixed));
    frame14 = LibPageForm::frame(page, "frame14", 3, 6);
    // The buttons have fixed positions in this frame: 6 + 63 + 6 gives the width of 75, and the
    // lowest button ends at 116 + 13 = 129 of 138. A further button needs a larger frame.
    frame14->setFixedSize(75, 138);
    onoffStore = sceneButton(frame14, "onoffStore", QRect(6, 7, 63, 13), ":/img/k9rx_scen_btn_store.png", 4,
                             false, true);
    onoffRecall = sceneButton(frame14, "onoffRecall", QRect(6, 26, 63, 13), ":/img/k9rx_scen_btn_recall.png",
                              4, false, true);
    onoffClear = sceneButton(frame14, "onoffClear", QRect(6, 62, 63, 13), ":/img/k9rx_scen_btn_clear.png", 4,
                             false, true);
    onoffUndo = sceneButton(frame14, "onoffUndo", QRect(6, 81, 63, 13), ":/img/k9rx_scen_btn_undo.png", 4,
                            false, true);
    onoffProtect = sceneButton(frame14, "onoffProtect", QRect(6, 116, 63, 13),
                               ":/img/k9rx_scen_btn_protect.png", 4, false, true);
    buttons->addWidget(frame14);
    buttons->addStretch(1);
    gridLayout->addLayout(buttons, 1, 2, 2, 1);
}
