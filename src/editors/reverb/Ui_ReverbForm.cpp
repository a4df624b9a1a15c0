/*
 * Builds the widget tree of a reverb editor from one design row and the shared places. Widgets are
 * created parent first, since the places are relative to the parent and later siblings lie above
 * earlier ones. Images come through the strip cache, and the references are kept here for as long
 * as this object lives. Addresses and texts are set once all widgets exist. The form makes its own
 * connections after this, so signals sent during building do not pass through them.
 */
#include "Ui_ReverbForm.h"

#include "AddOnEffectWidgets.h"
#include "CAnimMenu.h"
#include "CFader.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CPixmapSwitcher.h"
#include "CPullDownMenu.h"
#include "CReverbGraph.h"
#include "CTextSlider.h"
#include "ReverbStripCache.h"

#include <QFont>
#include <QFrame>
#include <QWidget>

using namespace NS_Reverb;

namespace {

// By printf rules this pads to three characters and rounds to a whole number: 7 becomes two spaces
// and a 7, and 42.6 becomes a space and 43.
const char* const kWholeNumberFormat = "%3.0f";
constexpr int kWholeNumberDivisor = 1;

// Returns the widget with its own type, so that creation, naming and placing fit in one
// expression.
template <class W> W* placed(W* widget, const char* objectName, const QRect& place) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setGeometry(place);
    return widget;
}

QFrame* plainFrame(QWidget* parent, const char* objectName, const QRect& place) {
    auto* f = placed(new QFrame(parent), objectName, place);
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Plain);
    f->setLineWidth(0);
    return f;
}

// A checkable button holds its state and suits a toggled connection; the others act on each press.
// The swapped flag exchanges the roles of the strip's two frames, as the strips do not all store
// them in the same order.
COnOffButton* imageButton(QWidget* parent, const char* objectName, const QRect& place, const QPixmap& image,
                          bool checkable, bool swapped) {
    auto* b = placed(new COnOffButton(parent, nullptr), objectName, place);
    b->setCheckable(checkable);
    b->setCombinedImage(image);
    b->setnSubImages(kButtonFrames);
    b->setImagesSwapped(swapped);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    return b;
}

CPixmapMeter* returnMeter(QWidget* parent, const char* objectName, const QRect& place, const QPixmap& image) {
    auto* m = placed(new CPixmapMeter(parent, nullptr), objectName, place);
    m->setCombinedImage(image);
    m->setnSubImages(kMeterFrames);
    m->setBoundList(QString());
    m->setMeterTableId(kMeterTable);
    m->setFocusPolicy(Qt::NoFocus);
    return m;
}

} // namespace

// Keeps a shared reference so that the cache entry stays alive for the next editor, then returns a
// QPixmap copy, which shares the pixel data. The form also calls this after setupUi for its
// background and panel pictures.
QPixmap Ui_ReverbForm::strip(const char* name) {
    strips.push_back(sharedStrip(name));
    return *strips.back();
}

void Ui_ReverbForm::setupUi(QWidget* form, const Design& d) {
    // A name given beforehand is kept; the design's form name is only the fallback.
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(d.formName));
    // The form later fixes itself at its current size, so the design's size must be set during
    // building.
    form->resize(d.size);
    QFont font = form->font();
    font.setFamily(QString::fromLatin1(NS_AddOnEffectWidgets::kFontFamily));
    form->setFont(font);

    page = placed(new QWidget(form), d.page, QRect(QPoint(0, 0), d.pageSize));
    background = plainFrame(page, d.background, QRect(QPoint(0, 0), d.backgroundSize));

    graphFrame = placed(new CPixmapSwitcher(background, nullptr), d.graphFrame, kGraphFramePlace);
    graphFrame->setCombinedImage(strip(kGridImage));
    graphFrame->setnSubImages(kZoomFrames);
    graphFrame->setUsesPalleteBitmap(true);
    // The graph is a child of the grid switcher and fills it exactly, 504 by 372, so the grid lies
    // behind the curve and both move together.
    graph =
        placed(new CReverbGraph(graphFrame, nullptr), d.graph, QRect(QPoint(0, 0), kGraphFramePlace.size()));
    // Without this call the graph keeps the type it was constructed with; that is the hall's case.
    if (d.setsReverbType)
        graph->setReverbType(d.reverbType);

    // The group is 84 by 29: auto zoom takes the top 14 rows, and below it the menu and two
    // buttons fill the width, 50 + 17 + 17 = 84.
    zoomGroup = plainFrame(background, d.zoomGroup, kZoomGroupPlace);
    autoZoomButton = imageButton(zoomGroup, d.autoZoom, kAutoZoomPlace, strip(d.autoZoomImage), true, true);
    zoomMenu = placed(new CPullDownMenu(zoomGroup, nullptr), d.zoomMenu, kZoomMenuPlace);
    zoomMenu->setCombinedImage(strip(d.zoomMenuImage));
    zoomMenu->setnSubImages(kZoomFrames);
    zoomMenu->setFocusPolicy(Qt::NoFocus);
    // The form connects this button to the menu's next index and zoom-in to the previous one,
    // because a higher index means a longer time span: from "4s", zooming out gives "5s".
    zoomOutButton = imageButton(zoomGroup, d.zoomOut, kZoomOutPlace, strip(d.zoomOutImage), false, true);
    zoomInButton =
        imageButton(zoomGroup, d.zoomIn, kZoomInPlace, strip(d.zoomInImage), false, d.zoomInSwapped);

    // Created after the graph's frame on the same background, so the cover slides above the graph
    // where the two overlap.
    panelCover = placed(new CAnimMenu(background, nullptr), d.cover, kCoverPlace);
    panelCover->setCloseImage(strip(d.closeImage));
    panelCover->setMoveImage(strip(d.moveImage));
    panelLabel = placed(new CPixmapSwitcher(background, nullptr), d.panelLabel, kPanelLabelPlace);
    panelLabel->setCombinedImage(strip(d.panelLabelImage));
    panelLabel->setnSubImages(kLabelFrames);
    panelButton =
        imageButton(background, d.panelButton, kPanelButtonPlace, strip(d.panelButtonImage), true, false);

    mixFader = placed(new CFader(background, nullptr), d.mixFader, kMixFaderPlace);
    mixFader->setOrientation(Qt::Horizontal);
    // Lying down, the fader raises the mix to the right, and so does the wheel turned up.
    mixFader->setHorDir(true);
    mixFader->setThumbImage(strip(d.thumbImage));
    mixFader->setPixmap(strip(kMixTrackImage));
    // Click focus leaves the fader out of the Tab order.
    mixFader->setFocusPolicy(Qt::ClickFocus);

    // Both parents have their origin at the same point, so the same places serve either way. On
    // the form, the meters are created after the page and therefore lie above it.
    QWidget* meterParent = d.metersOnEditor ? form : page;
    const QPixmap meterStrip = strip(kMeterImage);
    meterL = returnMeter(meterParent, d.meterL, kMeterLPlace, meterStrip);
    meterR = returnMeter(meterParent, d.meterR, kMeterRPlace, meterStrip);

    // A child of the page, not of the background, and created later, so when shown it lies above
    // the background with the cover in it. The form hides it at first and lets the cover's
    // showMenu signal decide.
    parameterPanel = plainFrame(page, d.panel, kPanelPlace);
    QFont fieldFont = font;
    fieldFont.setPixelSize(NS_AddOnEffectWidgets::kFontPixels);
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = fieldRows()[size_t(i)];
        // The word "Param" goes between prefix and ending: "largeHall" and "ReverbTime" give
        // "largeHallParamReverbTime".
        const QByteArray name = QByteArray(d.prefix) + "Param" + row.ending;
        auto* f = placed(new CTextSlider(parameterPanel, nullptr), name.constData(),
                         QRect(QPoint(row.x, row.y), kFieldSize));
        f->setPageStep(kFieldPageStep);
        f->setTableId(row.tableId);
        f->setUseTableId(true);
        f->setFocusPolicy(Qt::ClickFocus);
        f->setFont(fieldFont);
        // The index is the table row's, on which the second loop below and the form's refresh of
        // the reverb time rely.
        fields[size_t(i)] = f;
    }

    // Title, texts and addresses.
    form->setWindowTitle(QString::fromLatin1(d.title));
    for (COnOffButton* b : {autoZoomButton, zoomOutButton, zoomInButton, panelButton})
        b->setText(QString());
    zoomMenu->setMenuItemList(QString::fromLatin1(kZoomItems));
    // The graph gets only the group prefix with its slash, whereas the fader, meters and fields
    // each get a complete address.
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    mixFader->setNamedAddress(QString::fromLatin1(kMixAddress));
    meterL->setNamedAddress(QString::fromLatin1(kReturnLAddress));
    meterR->setNamedAddress(QString::fromLatin1(kReturnRAddress));
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldRow& row = fieldRows()[size_t(i)];
        CTextSlider* f = fields[size_t(i)];
        f->setNamedAddress(parameterAddress(row.parameter));
        // Applies to Diffusion, RoomSize and Decay; the other seven fields keep the divisor, label
        // and format they already have.
        if (row.wholeNumber) {
            f->setRangeDiv(kWholeNumberDivisor);
            f->setValueLabel(QString());
            f->setFormatLabel(QString::fromLatin1(kWholeNumberFormat));
        }
    }
}
