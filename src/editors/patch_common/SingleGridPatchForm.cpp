/*
 * Builds the widget tree for pages with a single grid: an outer vertical layout holds a coloured
 * frame, whose own layout stacks a fixed gap over an empty site. The constructor does all the work
 * and leaves the parts in public members, so a derived page can fill patchSite as soon as this
 * base constructor has run.
 */
#include "SingleGridPatchForm.h"

#include "CFrame.h"

#include <QFrame>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

constexpr int kSingleFormSpacing = 6;
constexpr int kSingleFormMargin = 11;
constexpr int kGapAboveGridWidth = 20;
constexpr int kGapAboveGrid = 41;
constexpr int kSingleFrameRounding = 2;

} // namespace

SingleGridPatchForm::SingleGridPatchForm(CAddOnBase* addOn, QWidget* parent, const char* name,
                                         Qt::WidgetAttribute attribute, const PageLook& look)
    : PatchPageBase(addOn, parent, name, attribute, look) {
    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(kSingleFormSpacing);
    vboxLayout->setContentsMargins(kSingleFormMargin, kSingleFormMargin, kSingleFormMargin,
                                   kSingleFormMargin);

    patch_frame = new CFrame(this, "patch_frame");
    patch_frame->setxRnd(kSingleFrameRounding);
    patch_frame->setyRnd(kSingleFrameRounding);
    patch_frame->setinsideColor(kGridLines);
    QPalette framePalette = patch_frame->palette();
    framePalette.setBrush(QPalette::All, patch_frame->foregroundRole(), QBrush(kGridLines));
    patch_frame->setPalette(framePalette);
    patch_frame->setAutoFillBackground(true);
    vboxLayout->addWidget(patch_frame);

    // Spacing is 0 so that nothing adds to the gap item: the site starts 11 + 41 = 52 pixels below
    // the top of this layout's area.
    vboxLayout1 = new QVBoxLayout(patch_frame);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(0);
    vboxLayout1->setContentsMargins(kSingleFormMargin, kSingleFormMargin, kSingleFormMargin,
                                    kSingleFormMargin);
    // The Fixed height keeps the gap at 41 pixels when the page grows, so the extra height goes to
    // the site. The layout owns the spacer.
    vboxLayout1->addItem(
        new QSpacerItem(kGapAboveGridWidth, kGapAboveGrid, QSizePolicy::Minimum, QSizePolicy::Fixed));

    patchSite = new QFrame(patch_frame);
    patchSite->setObjectName(QStringLiteral("patchSite"));
    patchSite->setFrameShape(QFrame::NoFrame);
    patchSite->setFrameShadow(QFrame::Plain);
    patchSite->setLineWidth(0);
    vboxLayout1->addWidget(patchSite);

    resize(kInitialWidth, kInitialHeight);
}
