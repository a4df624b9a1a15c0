/*
 * Runs the controls of one mix strip. The constructor sets up layers, fonts, backgrounds,
 * notifiers and double-click openers; postInitialize, which needs the layer number and a bound
 * fader, adds what depends on the memory interface. Most notifiers lead to
 * updateOnOffButtonPixmap, which rereads the state and decides whether fader and on switch serve
 * the mix itself or its send to one matrix. The last images and the last target are remembered, so
 * a report that changes nothing costs little. Pairing and the bus-type text come from the window
 * through change_Pair and setVariText.
 */
#include "MixerChannelStrip.h"

#include "AddOnClassId.h"
#include "CCompositeAux.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "EditorOpener.h"
#include "FittedFont.h"
#include "IMemAPI.h"
#include "KGuidConversion.h"
#include "MemIds.h"
#include "NameEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StripSendsOnFader.h"
#include "StripWidgetKit.h"
#include "TNameObserver.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>

#include <algorithm>

namespace {

constexpr int kMixNameWords = 2; // eight characters
constexpr int kMixMainView = 1;
constexpr int kMixAdditionalView = 2;
// Parameters of one matrix send: on, position, level.
constexpr int kMixMatrixSendStride = 3;
// Means that no matrix is the target; it is also what CompositeAux then gets as its selected
// index.
constexpr int kMixNormalLook = -1;
// The strip's channel number label counts from 1; selected-channel numbers of mixes from 56.
constexpr int kMixLayerToSelCh = NSMixStrip::kFirstMixSelCh - 1;

const QColor kMixWholeStripColour(31, 32, 42);
const QColor kMixPortColour(151, 151, 151);
const QColor kMixPortPopupColour(102, 102, 102);

K_GUID selectedChannelClass() {
    return toKGuid(NS_AddOnClassId::classIdOf("selectedChannelAddOn"));
}

} // namespace

MixerChannelStrip::MixerChannelStrip(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void MixerChannelStrip::init() {
    m_layerNumber = 0;
    setAttribute(Qt::WA_StaticContents);

    // CompositeAux is entered twice, for sends 1-4 and for 5-8, so the list holds the same widget
    // under two layers.
    m_layers.appendUILayer(Port, true, "Patch");
    m_layers.appendUILayer(EQ, true, "EQ");
    m_layers.appendUILayer(Dynamics1, true, "Dynamics 1");
    m_layers.appendUILayer(Insert, true, "Insert");
    m_layers.appendUILayer(CompositeAux, true, "Send 1-4");
    m_layers.appendUILayer(CompositeAux, true, "Send 5-8");
    m_layers.appendUILayer(MixPan, true, "Pan/Balance");
    m_layers.appendUILayer(VariFix, false, nullptr);
    m_layers.appendUILayer(MixFader, false, nullptr);

    setupNameEdit();
    eqCurve->setMustCatchHandle(true);
    // Both fields start with this font, but fitTexts then gives port_popup one fitted to its box.
    QFont font = hotChannel->font();
    font.setPointSize(NSMixStrip::kMixFontPoints);
    hotChannel->setFont(font);
    port_popup->setFont(font);
    fitTexts();

    m_ports = new CSearchablePopup(this);
    m_ports->setPopup(port_popup, false);

    // The string form of connect lets one helper serve slots with and without an int argument: Qt
    // lets a slot take fewer arguments than its signal sends.
    auto notify = [this](const QString& address, const char* slot) {
        auto* notifier = new CSimpleNotifier(this);
        notifier->setNamedAddress(address);
        connect(notifier, SIGNAL(valueChanged(int)), this, slot);
    };
    notify(QStringLiteral("FEkMixStMonoLCR/kStMonoLCR"), SLOT(handle_LCRmode(int)));
    // The look of the strip depends on the mix's on switch, on the on and position values of the
    // matrix sends and on the key selections that choose the fader's target. Each has its own
    // notifier, all leading to the same slot, which reads the values afresh and needs no argument.
    notify(QStringLiteral("FEkMixOn/kChannelOn"), SLOT(updateOnOffButtonPixmap()));
    for (int n = 1; n <= NSMixStrip::kMixMatrixSends; ++n)
        notify(QStringLiteral("FEkMixToMatrix/kMatrix%1On").arg(n), SLOT(updateOnOffButtonPixmap()));
    for (int n = 1; n <= NSMixStrip::kMixMatrixSends; ++n)
        notify(QStringLiteral("FEkMixToMatrix/kMatrix%1Pos").arg(n), SLOT(updateOnOffButtonPixmap()));
    for (const char* key :
         {"kKeySelectFaderFlip", "kKeySelectFaderFlipSel", "kKeySelectEncMix", "kKeySelectEncMatrix"})
        notify(QStringLiteral("00kBackupKeySelect/") + QLatin1String(key), SLOT(updateOnOffButtonPixmap()));

    const K_GUID editor = selectedChannelClass();
    // Two openers sit on the same widgets and differ in modifier and view: with Ctrl the
    // additional view opens, without a modifier the main view.
    new EditorOpener(hotChannel, fader, editor, kMixAdditionalView, int(Qt::ControlModifier),
                     NSMixStrip::kFirstMixSelCh);
    new EditorOpener(hotChannel, fader, editor, kMixMainView, int(Qt::NoModifier),
                     NSMixStrip::kFirstMixSelCh);

    applySectionLooks();
}

void MixerChannelStrip::fitTexts() {
    // The longest text each small field shows; fonts differ between desktops.
    const struct {
        QWidget* field;
        const char* longest;
    } fields[] = {{port_popup, "RACK5R(B)"},
                  {mix_status, "Center"},
                  {fader_display, "-138.0dB"},
                  {VariFix, "FIXED"},
                  {nameEdName, "WWWWWWWW"}};
    for (const auto& f : fields) {
        // From the strip's own face and size: a label keeps its font apart from the widget's.
        QFont font(QStringLiteral("Dewarden Dot Font 1"));
        font.setPointSize(NSMixStrip::kMixFontPoints);
        // Four pixels of width are kept free as a margin. The loop after this takes one pixel at a
        // time off the fitted size until the line height is within the box, and stops at
        // kMinimumPixels even if the line is still too tall.
        QFont fitted = FittedFont::fit(font, QString::fromLatin1(f.longest), f.field->size() - QSize(4, 0));
        // The whole line must fit the small box too, not only the ink.
        for (int pixels = QFontInfo(fitted).pixelSize();
             pixels > FittedFont::kMinimumPixels && QFontMetrics(fitted).height() > f.field->height();
             --pixels)
            fitted.setPixelSize(pixels - 1);
        // QWidget::setFont is not virtual, so a label's separate font can be reached only through
        // the label's own type.
        if (auto* label = qobject_cast<CLabelDisplay*>(f.field))
            label->setFont(fitted);
        else
            f.field->setFont(fitted);
    }
}

void MixerChannelStrip::applySectionLooks() {
    NSStripWidgetKit::setBackground(wholeStrip, kMixWholeStripColour);
    {
        // Background and foreground get the same colour, so whatever is drawn in WindowText merges
        // with the section. Without autoFillBackground Qt would not paint the Window colour of a
        // child widget by itself.
        QPalette palette = Port->palette();
        palette.setColor(QPalette::Window, kMixPortColour);
        palette.setColor(QPalette::WindowText, kMixPortColour);
        Port->setPalette(palette);
        Port->setAutoFillBackground(true);
    }
    port_popup->setBackgroundColor(kMixPortPopupColour);
    const struct {
        QWidget* section;
        const char* image;
    } backgrounds[] = {{EQ, "bak_ch1_eq"},      {Dynamics1, "bak_ch1_dyn_1"}, {Insert, "bak_1ch_insert"},
                       {MixPan, "bak_ch1_pan"}, {VariFix, "bak_ch1_type"},    {MixFader, "bak_ch1_fdr"}};
    for (const auto& b : backgrounds)
        NSStripWidgetKit::setBackground(b.section,
                                        QBrush(NS_Utilities::loadPixmap(NSMixStrip::mixImagePath(b.image))));
}

// A negative channel counts as unbound even if an interface is set, so after a non-null answer the
// proxy's channel can be used as an index.
IMemAPI* MixerChannelStrip::boundMemAPI(const TMemProxy* proxy) {
    return proxy && proxy->channel >= 0 ? proxy->mMemAPI : nullptr;
}

// Counts from 1. postInitialize derives the selected-channel number from it, so it has to be set
// before that call.
void MixerChannelStrip::setLayerNumber(int n) {
    m_layerNumber = n;
    hotChannel->setText(QString::number(n));
}

bool MixerChannelStrip::modifyOverride(int, bool current, uint) {
    return current;
}

void MixerChannelStrip::postInitialize() {
    // Strip 1 gets 1 + 55 = 56 and strip 16 gets 71. This happens even with an unbound fader;
    // everything after the check waits for the binding.
    m_ports->setChannel(m_layerNumber + kMixLayerToSelCh);
    m_ports->syncPopup(m_layerNumber + kMixLayerToSelCh);
    IMemAPI* memAPI = boundMemAPI(fader);
    if (!memAPI)
        return;
    // The flag is set only once the fader is bound, so an early call without a binding does not
    // use up the one-time setup, and later calls do not connect or install anything twice.
    if (!m_linkConnected) {
        m_linkConnected = true;
        memAPI->MAPI_signalSlot("2selChLinkChanged()", this, "1handle_selChLinkChanged()", true);
        const int channel = m_layerNumber + kMixLayerToSelCh;
        // A braced list in a range-for needs one element type, hence the casts of the three
        // different widget classes to QWidget*.
        for (QWidget* target :
             {static_cast<QWidget*>(EQ), static_cast<QWidget*>(eqCurve), static_cast<QWidget*>(Dynamics1)})
            NSStripWidgetKit::openSelectedChannelOnDoubleClick(target, *memAPI, channel);
        // The curve only shows the equaliser here; it is edited in the selected-channel editor.
        NSStripWidgetKit::ignoreMouse(eqCurve);
    }
    // The signal reports changes only, so the present state of the link is applied by a direct
    // call.
    handle_selChLinkChanged();
    fader->emit_textualValueChange();
}

// Both foreground roles are set, so the colour holds whichever of the two the widget paints its
// text with.
void MixerChannelStrip::setVariText(const QString& text, const QColor& colour) {
    QPalette palette = VariFix->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    VariFix->setPalette(palette);
    VariFix->setText(text);
}

// Runs from the constructor by way of init, so a subclass's override is not reached at that point.
void MixerChannelStrip::setupNameEdit() {
    nameEdName->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(nameEdName, QStringLiteral("FEkNameMixModule/kNameShort1"), true,
                                    kMixNameWords, false);
    nameEdName->installEventFilter(new NameEditorEventFilter(this));
}

// The LCR switch and the stereo and mono switches exclude each other: 0 shows the latter two, any
// other value shows LCR alone.
void MixerChannelStrip::handle_LCRmode(int lcr) {
    onofLCR->setVisible(lcr != 0);
    onofStereo->setVisible(lcr == 0);
    onofMono->setVisible(lcr == 0);
}

// Switches the dial between the mix's own pan and the balance shared by a pair. Channels count
// from 0. The first report gets past the unchanged test, as m_paired starts at -1 and equals
// neither answer; later ones pass only if the pairing or the dial's channel differs from what is
// wanted.
void MixerChannelStrip::change_Pair(bool paired, int channel, IMemAPI* memAPI) {
    if (!memAPI || channel < 0)
        return;
    // Pairing redoes every strip on every change: an unchanged strip keeps its binding.
    if (m_paired == int(paired) && Pan->channel == (paired ? (channel | 1) : channel))
        return;
    m_paired = int(paired);
    // channel | 1 names the higher channel of a pair: for 4 and 5 it gives 5, so both strips get
    // the address 05kMixBalance/kBalance, while an unpaired strip stays on its own channel's pan.
    // The address is set before the assignment, which then binds the dial under it.
    Pan->setCombinedImage(
        NS_Utilities::loadPixmap(NSMixStrip::mixImagePath(paired ? "knob_balance_61" : "knob_st_61")));
    Pan->update();
    // Both strips of a pair show the one balance kept on the pair's odd mix.
    Pan->setNamedAddress(paired ? QString::asprintf("%02XkMixBalance/kBalance", channel | 1)
                                : QStringLiteral("FEkMixToStereo/kMixToStereoPan"));
    // Bound with a refresh, so the dial shows its new parameter at once.
    memAPI->MAPI_assignServer(Pan, short(channel));
}

void MixerChannelStrip::setThumb(const QString& path) {
    if (path == m_thumbImage)
        return;
    m_thumbImage = path;
    const QPixmap thumb = NS_Utilities::loadPixmap(path);
    fader->setThumbImage(thumb);
    // The number of sub-images follows from the height: a pixmap three times kMixThumbHeight tall
    // gives 3. One that failed to load has height 0, and max keeps the count at 1.
    fader->setnSubImages(std::max(1, thumb.height() / NSMixStrip::kMixThumbHeight));
    fader->update();
}

// Starts from the images and addresses of the mix's own fader, replaces them if a matrix is the
// target, and then applies only what differs from the last call. It may be called at any time,
// since it reads all it needs and returns at once while the fader is unbound.
void MixerChannelStrip::updateOnOffButtonPixmap() {
    IMemAPI* memAPI = boundMemAPI(fader);
    if (!memAPI)
        return;
    // Taken before the rebinding at the end, which puts both fader and on switch back on this same
    // channel.
    const int channel = fader->channel;
    const NSStripSends::Target target = NSStripSends::readTarget(*memAPI);
    const bool mixOn = memAPI->MAPI_getIndParam(elem::kMixOn, param::kMixOn::kChannelOn, short(channel),
                                                false, nullptr) != 0;
    // A matrix index the console lacks counts as sends on fader off (readTarget).
    const int matrix = target.active && target.matrix ? target.index : kMixNormalLook;
    QString button = NSMixStrip::mixImagePath("btn_on");
    QString thumb = NSMixStrip::mixImagePath(mixOn ? "fdr_knob" : "fdr_knob_gray");
    QString buttonAddress = QStringLiteral("FEkMixOn/kChannelOn");
    QString faderAddress = QStringLiteral("FEkMixFader/kFader");
    if (matrix != kMixNormalLook) {
        const QString colour = NSStripSends::colourOf(matrix);
        button = QStringLiteral(":/img/k9rx_mix_btn_on_%1.png").arg(colour);
        thumb = QStringLiteral(":/img/k9rx_mix_fdr_knob_%1.png").arg(colour);
        // Parameters of the sends lie three apart, so for matrix index 2 the on switch is at
        // kMatrix1On + 6 and the position at kMatrix1Pos + 6.
        const int sendOn = memAPI->MAPI_getIndParam(
            elem::kMixToMatrix, short(param::kMixToMatrix::kMatrix1On + kMixMatrixSendStride * matrix),
            short(channel), false, nullptr);
        const int position = memAPI->MAPI_getIndParam(
            elem::kMixToMatrix, short(param::kMixToMatrix::kMatrix1Pos + kMixMatrixSendStride * matrix),
            short(channel), false, nullptr);
        // A send that is off greys the cap. A send that is on does so only at position 0 with the
        // mix off; at another position the mix's own switch has no say.
        if (sendOn == 0 || (position == 0 && !mixOn))
            thumb = NSMixStrip::mixImagePath("fdr_knob_gray");
        // Address names count from 1, the index from 0: index 2 gives kMatrix3On and
        // kMatrix3Level.
        buttonAddress = QStringLiteral("FEkMixToMatrix/kMatrix%1On").arg(matrix + 1);
        faderAddress = QStringLiteral("FEkMixToMatrix/kMatrix%1Level").arg(matrix + 1);
    }
    // The comparison is by path, so the switch is reloaded and repainted only when another image
    // is due.
    if (button != m_buttonImage) {
        m_buttonImage = button;
        onButton->setCombinedImage(NS_Utilities::loadPixmap(button));
        onButton->reloadImage(true);
        onButton->update();
    }
    setThumb(thumb);
    if (CompositeAux->selectedIndex() != matrix)
        CompositeAux->setSelectedIndex(matrix);
    // Rebinding only when the target moves keeps a change of an unrelated send cheap.
    if (matrix != m_boundMatrix) {
        // The member starts at -2, which is neither an index nor kMixNormalLook, so the first
        // bound call goes through here. Storing the target before the assignments means that a
        // nested call would find nothing left to rebind.
        m_boundMatrix = matrix;
        // Both widgets get their new address before either is assigned, so the fader and its
        // switch move to the new target together.
        fader->setNamedAddress(faderAddress);
        onButton->setNamedAddress(buttonAddress);
        memAPI->MAPI_assignServer(fader, short(channel));
        memAPI->MAPI_assignServer(onButton, short(channel));
    }
}

// CUE is visible only with a bound fader, an extended interface and the link switched on; lacking
// any of these it is hidden.
void MixerChannelStrip::handle_selChLinkChanged() {
    IMemAPI* memAPI = boundMemAPI(fader);
    IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    cueButton->setVisible(extended && extended->MAPI_isSelChLink(nullptr));
}
