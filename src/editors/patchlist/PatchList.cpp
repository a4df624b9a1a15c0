/*
 * Builds the fixed-size panel of the page, with two row frames, an inert row in each and two
 * buttons, and maps file indexes to list kinds. The constructor only lays out and connects: it
 * does not call memapi(), which is pure virtual here and has no implementation until a derived
 * page is constructed. A click on either button runs the slot that does the file work.
 */
#include "PatchList.h"

#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "NameListText.h"
#include "PixmapUtilities.h"
#include "patchLayout.h"

#include <QFrame>
#include <QGridLayout>
#include <QPalette>

namespace {

const QColor kListBackground(51, 51, 51);
const QSize kListSize(820, 510);
const QSize kBaseSize(818, 508);
const QRect kInputFrameRect(13, 61, 441, 390);
const QRect kOutputFrameRect(467, 61, 334, 390);
const QRect kExportButtonRect(591, 30, 100, 18);
// The right edges agree, since 701 + 100 and the output frame's 467 + 334 both give 801; move one
// and the other no longer lines up.
const QRect kImportButtonRect(701, 30, 100, 18);
constexpr int kListButtonFrames = 2;
const char* const kPatchListFont = "Dewarden Dot Font 3";
// Where the designed rows lie in their frames: under the first built row.
const QPoint kDesignedRowAt(8, 11);

QFrame* listFrame(QWidget* parent, const char* name, const QRect& rect) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(rect);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

// Named after construction: a name given to the constructor would share the button's records with
// same-named buttons of other windows.
COnOffButton* listButton(QWidget* parent, const char* name, const QRect& rect, const char* strip) {
    auto* button = new COnOffButton(parent, nullptr);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(rect);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCheckable(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    button->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(strip)));
    // One combined picture holds the button's states side by side in a strip, so a strip with
    // another number of frames needs another count here.
    button->setnSubImages(kListButtonFrames);
    button->setText(QString());
    return button;
}

} // namespace

// The order is shared with NameListText::kFileKinds, which kindOfFile() reads by the same index.
// exportCSV() also counts on entry 0 being the input names when it adds its note about 48 rows.
const char* const PatchList::kFileNames[kFileCount] = {"INNAME.CSV", "STNAME.CSV", "FXNAME.CSV",
                                                       "INPATCH.CSV", "OUTPATCH.CSV"};

PatchList::PatchList(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("PatchList"));
    setWindowTitle(tr("PatchList"));
    resize(kListSize);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    Base = new QFrame(this);
    Base->setObjectName(QStringLiteral("Base"));
    // Everything inside sits at fixed coordinates, so the panel must not stretch with the window.
    // The grid centres it, which at 820 by 510 leaves one pixel on each side.
    Base->setFixedSize(kBaseSize);
    QFont font(QString::fromLatin1(kPatchListFont));
    // Set on the panel before its children are made; they inherit it unless they choose a font of
    // their own.
    Base->setFont(font);
    QPalette pal = Base->palette();
    pal.setBrush(QPalette::All, Base->backgroundRole(), QBrush(kListBackground));
    Base->setPalette(pal);
    Base->setAutoFillBackground(true);
    gridLayout->addWidget(Base, 0, 0);

    inputFrame = listFrame(Base, "inputFrame", kInputFrameRect);
    outputFrame = listFrame(Base, "outputFrame", kOutputFrameRect);
    QPalette outputPalette = outputFrame->palette();
    outputPalette.setBrush(
        QPalette::All, outputFrame->backgroundRole(),
        QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_ptch_bak_output.png"))));
    outputFrame->setPalette(outputPalette);
    // Without this the frame would not paint its background, and the panel's plain colour would
    // show instead of the picture.
    outputFrame->setAutoFillBackground(true);

    // Made before the page's rows, so these lie beneath them.
    baseFrameIn = patchLayout::newInputRow(inputFrame, kDesignedRowAt);
    // The lookups go by object name, so the names must match those patchLayout gives the parts of
    // a row. findChild() answers null for an unknown name, and the focus loop below needs the
    // editor and both pop-ups to exist.
    chDisplay = baseFrameIn->findChild<CLabelDisplay*>(QStringLiteral("chDisplay"));
    nameEditor = baseFrameIn->findChild<CNameEditor*>(QStringLiteral("nameEditor"));
    busPopup = baseFrameIn->findChild<CPopup*>(QStringLiteral("busPopup"));
    baseFrameOut = patchLayout::newOutputRow(outputFrame, kDesignedRowAt, false);
    chDisplayOut = baseFrameOut->findChild<CLabelDisplay*>(QStringLiteral("chDisplayOut"));
    busPopupOut = baseFrameOut->findChild<CPopup*>(QStringLiteral("busPopupOut"));
    // Hidden under the built rows, they must not catch typing or the Tab key.
    for (QWidget* designed : {static_cast<QWidget*>(nameEditor), static_cast<QWidget*>(busPopup),
                              static_cast<QWidget*>(busPopupOut)})
        designed->setFocusPolicy(Qt::NoFocus);

    exportButton = listButton(Base, "exportButton", kExportButtonRect, ":/img/k9rx_ptch_btn_export_csv.png");
    importButton = listButton(Base, "importButton", kImportButtonRect, ":/img/k9rx_ptch_btn_import_csv.png");
    exportButton->setToolTip(tr("Export CSV..."));
    importButton->setToolTip(tr("Import CSV..."));
    exportButton->polish();
    importButton->polish();
    connect(exportButton, &QAbstractButton::clicked, this, &PatchList::exportCSV);
    connect(importButton, &QAbstractButton::clicked, this, &PatchList::importCSV);
}

// An index outside 0 to 4 gives -1, which writeCSVFile() answers with kListRefused before it opens
// the file. Index 5, for example, never reaches the table.
int PatchList::kindOfFile(int fileIndex) {
    return fileIndex >= 0 && fileIndex < kFileCount ? NameListText::kFileKinds[fileIndex] : -1;
}

// Empty defaults, so that a derived page overrides only the hooks it needs.
void PatchList::inWidgetCreated(QWidget*) {}
void PatchList::outWidgetCreated(QWidget*) {}
void PatchList::postInitialize() {}
void PatchList::handle_VerticalChange(int) {}
