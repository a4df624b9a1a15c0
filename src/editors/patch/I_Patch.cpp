/*
 * Builds the input patch window: a coloured frame with a small setup group at the top right and
 * below it an empty frame, patchSite. The constructor does all the work, nesting the layouts from
 * the outside in, and ends by setting the title and the first size. The two setup buttons are made
 * but not connected here.
 */
#include "I_Patch.h"

#include "CFrame.h"
#include "COnOffButton.h"
#include "PixmapUtilities.h"

#include <QBrush>
#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Used twice on the frame, as its inside colour and as its foreground brush, so that both agree.
const QColor kPatchFrameColour(102, 102, 102);
constexpr int kFormSpacing = 6;
constexpr int kFormMargin = 11;
constexpr int kSetupWidth = 200;
// Also the height of the empty band above the setup row, so a change here moves patchSite by twice
// the amount.
constexpr int kSetupHeight = 21;
constexpr int kButtonWidth = 59;
constexpr int kButtonHeight = 11;
constexpr int kPresetLeft = 79;
// The first button ends at 79 + 59 = 138, leaving a gap of 3, and this one ends at 141 + 59 = 200,
// exactly kSetupWidth.
constexpr int kClearAllLeft = 141;
constexpr int kButtonFrames = 2;

// Named after construction: a name given to the constructor would share the button's records
// with same-named buttons of other windows, which may be gone.
COnOffButton* setupButton(QWidget* parent, const char* name, int left, const char* strip) {
    auto* button = new COnOffButton(parent, nullptr);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 0, kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    // The button keeps no pressed-in state after a click; it starts an action rather than
    // switching something on.
    button->setCheckable(false);
    button->setOnStateTrigger(COnOffButton::buttonRelease);
    button->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(strip)));
    button->setnSubImages(kButtonFrames);
    button->setText(QString());
    return button;
}

} // namespace

// A null name is allowed and gives the object the class name instead.
I_Patch::I_Patch(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("I_Patch"));
    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(kFormSpacing);
    vboxLayout->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);

    patch_frame = new CFrame(this, "patch_frame");
    patch_frame->setxRnd(2);
    patch_frame->setyRnd(2);
    patch_frame->setinsideColor(kPatchFrameColour);
    QPalette framePalette = patch_frame->palette();
    framePalette.setBrush(QPalette::All, patch_frame->foregroundRole(), QBrush(kPatchFrameColour));
    patch_frame->setPalette(framePalette);
    vboxLayout->addWidget(patch_frame);

    vboxLayout1 = new QVBoxLayout(patch_frame);
    vboxLayout1->setObjectName(QStringLiteral("vboxLayout1"));
    vboxLayout1->setSpacing(0);
    vboxLayout1->setContentsMargins(kFormMargin, kFormMargin, kFormMargin, kFormMargin);

    vboxLayout2 = new QVBoxLayout();
    vboxLayout2->setObjectName(QStringLiteral("vboxLayout2"));
    vboxLayout2->setSpacing(0);
    vboxLayout2->setContentsMargins(0, 0, 0, 0);
    // The inner layout was made without a parent, and this call hands it to the outer one, which
    // then owns it.
    vboxLayout1->addLayout(vboxLayout2);
    vboxLayout2->addItem(new QSpacerItem(20, kSetupHeight, QSizePolicy::Minimum, QSizePolicy::Fixed));

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    // The expanding spacer takes all spare width and so pushes the fixed-size group to the right
    // edge.
    hboxLayout->addItem(new QSpacerItem(500, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    vboxLayout2->addLayout(hboxLayout);

    setupGroup = new QFrame(patch_frame);
    setupGroup->setObjectName(QStringLiteral("setupGroup"));
    // The buttons inside have absolute places and no layout, so the group must keep this size.
    setupGroup->setFixedSize(kSetupWidth, kSetupHeight);
    setupGroup->setFrameShape(QFrame::NoFrame);
    setupGroup->setFrameShadow(QFrame::Raised);
    QPalette setupPalette = setupGroup->palette();
    setupPalette.setBrush(
        QPalette::All, setupGroup->backgroundRole(),
        QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_ptch_bak_autosetup.png"))));
    setupGroup->setPalette(setupPalette);
    // Without the automatic fill the background picture in the palette would not be painted.
    setupGroup->setAutoFillBackground(true);
    hboxLayout->addWidget(setupGroup);

    presetButton =
        setupButton(setupGroup, "presetButton", kPresetLeft, ":/img/k9rx_pach_btn_preset_inputpatch.png");
    clearAllButton = setupButton(setupGroup, "clearAllButton", kClearAllLeft,
                                 ":/img/k9rx_pach_btn_clear_all_inputpatch.png");
    // Called only after setupButton has set the image, frame count and trigger, so keep later
    // changes to the buttons above these calls.
    presetButton->polish();
    clearAllButton->polish();

    // Nothing is put into this frame here. It is the place for the patch contents, and it takes
    // the height left under the setup row.
    patchSite = new QFrame(patch_frame);
    patchSite->setObjectName(QStringLiteral("patchSite"));
    patchSite->setFrameShape(QFrame::NoFrame);
    patchSite->setFrameShadow(QFrame::Plain);
    patchSite->setLineWidth(0);
    vboxLayout2->addWidget(patchSite);

    languageChange();
    resize(kInitialWidth, kInitialHeight);
}

// No clean-up is needed: the widgets and layouts are Qt children and are deleted with the window.
I_Patch::~I_Patch() = default;

// The title is the only text to translate, since the buttons carry theirs as pictures. Qt does not
// call this by itself, so it has to be called again after a change of language.
void I_Patch::languageChange() {
    setWindowTitle(tr("Input Patch"));
}
