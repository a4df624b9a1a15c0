/*
 * Builds the widgets of the library page in code and leaves pointers to them in the form's
 * members. setupUi makes the page grid first, then fills its upper row with the file section and
 * the target selector and its lower row with the two lists, the operation buttons and the conflict
 * indicator. The helpers above it make the parts that repeat: target buttons, caption images and a
 * complete list column. Nothing is connected to a slot here; the code only creates, places and
 * names.
 */
#include "CLibTemplateForm.h"

#include "CFrame.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "LibPageFormParts.h"
#include "ListView.h"
#include "ListViewHeader.h"
#include "PixmapUtilities.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// clip picks both the image and the button's value: 3 loads k9rx_libr_btn_rackno_3.png and sets
// the clip value 3. The two dynamics buttons therefore share the images of rack buttons 1 and 2.
COnOffButton* targetButton(QWidget* parent, const char* name, const QPoint& at, int clip) {
    const QString image = QStringLiteral(":/img/k9rx_libr_btn_rackno_%1.png").arg(clip);
    // The temporary from toLatin1 lives until the end of this statement, so its characters are
    // valid for the duration of the call only.
    auto* b = LibPageForm::button(parent, name, QRect(at, QSize(24, 11)), image.toLatin1().constData(), 4,
                                  false, true);
    b->setUndoEnable(false);
    b->setnImageCategories(1);
    b->setBoolClipValue(clip);
    return b;
}

// The image is scaled to the given rectangle, so the rectangle decides the size shown, whatever
// size the image has.
QLabel* caption(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setPixmap(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    label->setScaledContents(true);
    return label;
}

// One list with its caption image above, header, list and outer scroll bar.
void listColumn(QWidget* holder, const char* captionName, const char* image, CFrame*& frame,
                const char* frameName, ListViewHeader*& header, const char* headerName, ListView*& list,
                const char* listName, QScrollBar*& bar, const char* barName) {
    // Passing holder installs the layout on it, so holder must not have one yet. The widget
    // parameters are references to pointers, through which each call fills the members of one
    // side.
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title = new QLabel(holder);
    title->setObjectName(QString::fromLatin1(captionName));
    title->setPixmap(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(16);
    column->addWidget(title);

    frame = LibPageForm::frame(holder, frameName, 1, 1);
    // With margins of 11 on each side the smallest frame leaves at most 335 by 450 for header,
    // list and scroll bar (357 - 22 and 472 - 22).
    frame->setMinimumSize(357, 472);
    column->addWidget(frame);
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(0);
    grid->setContentsMargins(11, 11, 11, 11);

    header = LibPageForm::listHeader(frame, headerName);
    header->setFont(QFont(QStringLiteral("Dewarden Big Font"), 8));
    grid->addWidget(header, 0, 0);
    // Fills the cell to the right of the header. The scroll bar sits one row lower, so it runs
    // beside the list only and not beside the header.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 1);

    list = LibPageForm::list(frame, listName);
    grid->addWidget(list, 1, 0);

    bar = new QScrollBar(Qt::Vertical, frame);
    bar->setObjectName(QString::fromLatin1(barName));
    grid->addWidget(bar, 1, 1);
}

} // namespace

// The widgets made here are given parents, so Qt deletes them with the page and the members need
// no clean-up. The object names passed along match the member names and should change together
// with them.
void Ui_CLibTemplate::setupUi(QWidget* page) {
    gridLayout =
        LibPageForm::setupPage(page, "CLibTemplate", kLibPageWidth, kLibPageHeight, kLibPageMinimumHeight);
    // Has to run before frame_FileSection goes into the grid, because the call creates that frame.
    LibPageForm::buildFileSection(
        page, "frame_FileSection",
        {frame_FileSection, lblDisplay, onoffFileOpen, onoffFileClose, onoffFileSave, onoffFileSaveAs});
    gridLayout->addWidget(frame_FileSection, 0, 0);

    // Target selector.
    widgetStackTargetSelector = new QStackedWidget(page);
    widgetStackTargetSelector->setObjectName(QStringLiteral("widgetStackTargetSelector"));
    widgetStackTargetSelector->setFixedSize(181, 35);
    targetSelector_dynamics = new QWidget(widgetStackTargetSelector);
    targetSelector_dynamics->setObjectName(QStringLiteral("targetSelector_dynamics"));
    frame_FileSection_2 = LibPageForm::frame(targetSelector_dynamics, "frame_FileSection_2", 2, 8);
    frame_FileSection_2->setGeometry(0, 0, 181, 35);
    pixmapLabel1 = caption(frame_FileSection_2, "pixmapLabel1", QRect(28, 13, 60, 8),
                           ":/img/k9rx_libr_txt_dynamics.png");
    onoffDynamics1 = targetButton(frame_FileSection_2, "onoffDynamics1", QPoint(97, 12), 1);
    onoffDynamics2 = targetButton(frame_FileSection_2, "onoffDynamics2", QPoint(125, 12), 2);
    // The order of the two addWidget calls fixes the page numbers: dynamics is 0 and the rack
    // selector is 1. QStackedWidget shows the first page added until another is chosen.
    widgetStackTargetSelector->addWidget(targetSelector_dynamics);

    targetSelector_geqEffect = new QWidget(widgetStackTargetSelector);
    targetSelector_geqEffect->setObjectName(QStringLiteral("targetSelector_geqEffect"));
    frame_FileSection_2_2 = LibPageForm::frame(targetSelector_geqEffect, "frame_FileSection_2_2", 2, 8);
    frame_FileSection_2_2->setGeometry(1, 1, 181, 35);
    pixmapLabel1_2 = caption(frame_FileSection_2_2, "pixmapLabel1_2", QRect(14, 6, 32, 23),
                             ":/img/k9rx_libr_txt_rack_no.png");
    // Left edges of the four columns: a step of 28 holds a button 24 wide and a gap of 4.
    static const int kRackX[4] = {58, 86, 114, 142};
    for (int i = 0; i < kRackButtons; ++i) {
        const QByteArray name = QByteArray("onoffRackNo") + QByteArray::number(i + 1);
        // Two rows of four. Index 5 gives column 5 % 4 = 1, so x is 86, y is 20, and the button is
        // onoffRackNo6 with clip value 6. An index of 8 or more would land on the second row
        // again, on top of another button.
        onoffRackNo[i] = targetButton(frame_FileSection_2_2, name.constData(),
                                      QPoint(kRackX[i % 4], i < 4 ? 5 : 20), i + 1);
    }
    widgetStackTargetSelector->addWidget(targetSelector_geqEffect);
    gridLayout->addWidget(widgetStackTargetSelector, 0, 1);
    // Takes the spare width of the upper row, so the file section and the selector stay together
    // at the left when the page grows.
    gridLayout->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);

    // Lists and operation buttons.
    frame20 = new QWidget(page);
    frame20->setObjectName(QStringLiteral("frame20"));
    auto* gridLayout1 = new QGridLayout(frame20);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(11, 11, 11, 11);
    frame15 = new QWidget(frame20);
    frame15->setObjectName(QStringLiteral("frame15"));
    auto* lists = new QGridLayout(frame15);
    lists->setSpacing(6);
    lists->setContentsMargins(0, 0, 0, 0);
    frame28 = new QWidget(frame15);
    frame28->setObjectName(QStringLiteral("frame28"));
    listColumn(frame28, "pixmapLabelFile", ":/img/k9rx_scen_bak_txt_file.png", frame13, "frame13",
               cListFileHeader, "cListFileHeader", cListFile, "cListFile", sbFileListView, "sbFileListView");
    frame29 = new QWidget(frame15);
    frame29->setObjectName(QStringLiteral("frame29"));
    listColumn(frame29, "pixmapLabelInternal", ":/img/k9rx_scen_bak_txt_initialdata.png", frame3, "frame3",
               cListInternalHeader, "cListInternalHeader", cListInternal, "cListInternal",
               sbInternalDataListView, "sbInternalDataListView");
    lists->addWidget(frame28, 0, 0);
    lists->addWidget(frame29, 0, 1);
    // Spans all four rows, so the lists set the height while the second column stacks spacer,
    // buttons, indicator and spacer beside them. The two expanding spacers share the spare height
    // and keep the buttons near the middle.
    gridLayout1->addWidget(frame15, 0, 0, 4, 1);
    gridLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);

    frame14 = LibPageForm::frame(frame20, "frame14", 3, 6);
    // The buttons are placed by coordinates, so frame and buttons must be changed together: 6 + 63
    // + 6 makes the width of 75. Store and Recall are 6 apart, as are Clear and Undo, with a gap
    // of 23 between the pairs.
    frame14->setFixedSize(75, 103);
    onoffStore = LibPageForm::button(frame14, "onoffStore", QRect(6, 7, 63, 13),
                                     ":/img/k9rx_scen_btn_store.png", 4, false, true);
    onoffRecall = LibPageForm::button(frame14, "onoffRecall", QRect(6, 26, 63, 13),
                                      ":/img/k9rx_scen_btn_recall.png", 4, true, true);
    onoffClear = LibPageForm::button(frame14, "onoffClear", QRect(6, 62, 63, 13),
                                     ":/img/k9rx_scen_btn_clear.png", 4, true, true);
    onoffUndo = LibPageForm::button(frame14, "onoffUndo", QRect(6, 81, 63, 13),
                                    ":/img/k9rx_scen_btn_undo.png", 4, true, true);
    gridLayout1->addWidget(frame14, 1, 1);

    conflictIndicatorFrame = new QWidget(frame20);
    conflictIndicatorFrame->setObjectName(QStringLiteral("conflictIndicatorFrame"));
    // Same width as the button frame, with the indicator at the same x and width as the buttons,
    // so they line up. The fixed size holds the place in the grid: hiding only the indicator
    // inside does not move the buttons, while hiding this frame would free its row.
    conflictIndicatorFrame->setFixedSize(75, 16);
    conflictIndicator = new CPixmapSwitcher(conflictIndicatorFrame, "conflictIndicator");
    conflictIndicator->setGeometry(6, 3, 63, 13);
    conflictIndicator->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_libr_ind_conflict.png")));
    conflictIndicator->setnSubImages(1);
    gridLayout1->addWidget(conflictIndicatorFrame, 2, 1);
    gridLayout1->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    // Spans the three columns of the upper row, so the lists get the full width of the page.
    gridLayout->addWidget(frame20, 1, 0, 1, 3);
}
