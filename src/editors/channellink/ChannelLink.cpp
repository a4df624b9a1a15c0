/*
 * Lets the user put channels into link groups and choose which parameters are linked. The
 * constructor builds the page and the parameter switches; postInitialize adds the buttons, pop-ups
 * and notifiers of the channel map, as their labels depend on the console model. A choice goes
 * from a widget through a click method into a notifier, and a notifier's value comes back through
 * an update method that sets the display. The three lists of the channel map share one index, so
 * they must grow in step.
 */
#include "ChannelLink.h"

#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"
#include "UndoEdit.h"
#include "Utilities.h"

#include <QFrame>
#include <QGridLayout>
#include <QSignalMapper>
#include <QVBoxLayout>

namespace {

const QColor kLinkPageColour(51, 51, 51);
const QColor kLinkPopupColour(102, 102, 102);
constexpr int kMapWidth = 686;
constexpr int kLinkButtonWidth = 39;
constexpr int kLinkButtonHeight = 14;
constexpr int kMenuFrames = 31;
constexpr int kPopupColumns = 6;
constexpr int kGroupsOn48 = 26;
constexpr int kGroupsOn32 = 18;
constexpr int kLargeButtonY = 27;
constexpr int kSmallButtonX[8] = {20, 103, 185, 268, 351, 434, 516, 599};

// The position is relative to linkParam_frame, and image is the part of the picture's name after
// "link_btn_". The bit is also the button's index in the list of its mask.
struct MaskButton {
    const char* name;
    const char* image;
    int x;
    int y;
    bool second; // a bit of the second mask
    int bit;
};
// The link-parameter switches, as they stand on the panel.
constexpr MaskButton kLargeMaskButtons[] = {
    {"ha_btn", "ha", 42, kLargeButtonY, false, 0},
    {"att_btn", "att", 109, kLargeButtonY, false, 8},
    {"eq_btn", "eq", 176, kLargeButtonY, false, 3},
    {"bynamics1_btn", "dynamics1", 243, kLargeButtonY, false, 1},
    {"bynamics2_btn", "dynamics2", 310, kLargeButtonY, false, 2},
    {"mix_send__btn", "mix_send", 380, kLargeButtonY, true, 0},
    {"matrix_send_btn", "matrix_send", 450, kLargeButtonY, true, 2},
    {"fader_btn", "fader", 520, kLargeButtonY, false, 5},
    {"chon_btn", "ch_on", 587, kLargeButtonY, false, 4},
    {"mix_on__btn", "mix_on", 380, 67, true, 1},
    {"matrix_on_btn", "matrix_on", 450, 67, true, 3},
};
// Mix n has bit 4 + n - 1, so mix 16 has bit 19 and matrix 1 follows at bit 20.
constexpr int kFirstMixBit = 4;
constexpr int kFirstMatrixBit = 20;

COnOffButton* linkSwitch(QWidget* parent, const QString& name, const QString& image, const QRect& place) {
    auto* button = new COnOffButton(parent, nullptr);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::ClickFocus);
    button->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_%1.png").arg(image)));
    button->setnSubImages(3);
    button->setText(QString());
    button->polish();
    return button;
}

void setBackgroundImage(QWidget* widget, const QString& path) {
    QPalette palette = widget->palette();
    // The picture is a brush in the palette, so a second call replaces it, as postInitialize does
    // for the 32-channel map. Without the automatic fill the frame would not paint it.
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(NS_Utilities::loadPixmap(path)));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// NONE, then the groups the model offers.
QString groupLabels(int groups) {
    // NONE takes index 0, so group A is item 1; with 18 groups the last label is R, with 26 it is
    // Z.
    QStringList labels{QStringLiteral("NONE")};
    for (int i = 0; i < groups; ++i)
        labels.append(QString(QChar('A' + i)));
    return labels.join(QLatin1Char(';'));
}

// Entry k's console channel: the input channels in order, then each stereo input's left half.
int linkChannel(int entry) {
    // Past the inputs the step is two: the third stereo entry, kInputChannels + 2, gives channel
    // kInputChannels + 4.
    return entry < ChannelLink::kInputChannels
               ? entry
               : ChannelLink::kInputChannels + 2 * (entry - ChannelLink::kInputChannels);
}

} // namespace

// The given name is set after buildForm, which would otherwise overwrite it with "ChannelLink"; a
// null name keeps that default.
ChannelLink::ChannelLink(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    buildForm();
    if (name)
        setObjectName(QString::fromLatin1(name));
}

ChannelLink::~ChannelLink() = default;

void ChannelLink::buildForm() {
    setObjectName(QStringLiteral("ChannelLink"));
    setWindowTitle(tr("Channel Link"));
    resize(732, 560);
    QPalette palette = this->palette();
    palette.setColor(QPalette::All, backgroundRole(), kLinkPageColour);
    setPalette(palette);
    setAutoFillBackground(true);

    gridLayout = new QGridLayout(this);
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(11, 11, 11, 11);
    page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    // 710 is the window's width of 732 less the two side margins of 11.
    page->setMinimumWidth(710);
    gridLayout->addWidget(page, 0, 0);
    gridLayout1 = new QGridLayout(page);
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(0, 0, 0, 0);
    vboxLayout = new QVBoxLayout();
    vboxLayout->setSpacing(12);
    gridLayout1->addLayout(vboxLayout, 0, 0);

    chLinkmap_frame = new QFrame(page);
    chLinkmap_frame->setObjectName(QStringLiteral("chLinkmap_frame"));
    chLinkmap_frame->setFrameShape(QFrame::NoFrame);
    chLinkmap_frame->setFixedWidth(kMapWidth);
    chLinkmap_frame->setMinimumHeight(205);
    chLinkmap_frame->setMaximumHeight(237);
    setBackgroundImage(chLinkmap_frame, QStringLiteral(":/img/k9rx_chLinkMapBak.png"));
    vboxLayout->addWidget(chLinkmap_frame);
    linkParam_frame = new QFrame(page);
    linkParam_frame->setObjectName(QStringLiteral("linkParam_frame"));
    linkParam_frame->setFrameShape(QFrame::NoFrame);
    linkParam_frame->setFixedSize(kMapWidth, 281);
    setBackgroundImage(linkParam_frame, QStringLiteral(":/img/k9rx_LinkParamBak.png"));
    vboxLayout->addWidget(linkParam_frame);
    // The stretch takes the spare height, so the two frames stay together at the top.
    vboxLayout->addStretch(1);

    clear_all_btn = new COnOffButton(chLinkmap_frame, nullptr);
    clear_all_btn->setObjectName(QStringLiteral("clear_all_btn"));
    clear_all_btn->setGeometry(610, 187, 63, 13);
    clear_all_btn->setCheckable(false);
    clear_all_btn->setFocusPolicy(Qt::NoFocus);
    clear_all_btn->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_link_btn_clear_all.png")));
    clear_all_btn->setnSubImages(2);
    clear_all_btn->setText(QString());
    clear_all_btn->polish();
    connect(clear_all_btn, &QAbstractButton::clicked, this, &ChannelLink::click_clear_all);
    buildMaskButtons();
}

// Stores the switches by bit, so that showMask and editMask go from a bit straight to its button.
// Bits of the first mask without a switch, such as 6 and 7, stay null.
void ChannelLink::buildMaskButtons() {
    // The lists need their full length first, as the assignments below write by index.
    for (int i = 0; i < kFirstMaskBits; ++i)
        m_firstMask.append(nullptr);
    for (int i = 0; i < kSecondMaskBits; ++i)
        m_secondMask.append(nullptr);
    for (const MaskButton& b : kLargeMaskButtons) {
        COnOffButton* button =
            linkSwitch(linkParam_frame, QString::fromLatin1(b.name),
                       QStringLiteral("link_btn_%1").arg(QLatin1String(b.image)), QRect(b.x, b.y, 58, 31));
        (b.second ? m_secondMask : m_firstMask)[b.bit] = button;
    }
    for (int n = 1; n <= 16; ++n) {
        // The mixes stand in two rows of eight: mix 9 starts the second, with (9 - 1) % 8 = 0 and
        // so x = 20.
        const int y = n <= 8 ? 143 : 176;
        m_secondMask[kFirstMixBit + n - 1] = linkSwitch(linkParam_frame, QStringLiteral("mix%1_btn").arg(n),
                                                        QStringLiteral("link_btn_mix_%1").arg(n),
                                                        QRect(kSmallButtonX[(n - 1) % 8], y, 67, 25));
    }
    for (int n = 1; n <= 8; ++n)
        m_secondMask[kFirstMatrixBit + n - 1] =
            linkSwitch(linkParam_frame, QStringLiteral("matrix%1_btn").arg(n),
                       QStringLiteral("link_btn_matrix_%1").arg(n), QRect(kSmallButtonX[n - 1], 233, 67, 25));

    // Each mapper turns the clicked button into its bit number, so that one method serves a whole
    // mask.
    m_firstMapper = new QSignalMapper(this);
    m_secondMapper = new QSignalMapper(this);
    for (int bit = 0; bit < m_firstMask.size(); ++bit)
        if (COnOffButton* button = m_firstMask.at(bit)) {
            connect(button, &QAbstractButton::clicked, m_firstMapper, qOverload<>(&QSignalMapper::map));
            m_firstMapper->setMapping(button, bit);
        }
    for (int bit = 0; bit < m_secondMask.size(); ++bit) {
        // Unlike the first mask, this one must have a button for each bit: 0 to 3 come from the
        // table, 4 to 19 are the mixes and 20 to 27 the matrices.
        COnOffButton* button = m_secondMask.at(bit);
        connect(button, &QAbstractButton::clicked, m_secondMapper, qOverload<>(&QSignalMapper::map));
        m_secondMapper->setMapping(button, bit);
    }
    connect(m_firstMapper, &QSignalMapper::mappedInt, this, &ChannelLink::clickLinkParam1Btn);
    connect(m_secondMapper, &QSignalMapper::mappedInt, this, &ChannelLink::clickLinkParam2Btn);
}

void ChannelLink::postInitialize(IMemAPI& server) {
    // Building again would double the widgets and notifiers, so the first call settles the model
    // and the server.
    if (m_built)
        return;
    m_built = true;
    IMemAPIxtnd* extended = server.MAPI_xtndInterface(nullptr);
    // Without an extended interface the page takes the layout of the larger model.
    m_on32 = extended && !extended->MAPI_is48Model(nullptr);
    if (m_on32)
        setBackgroundImage(chLinkmap_frame, QStringLiteral(":/img/k9rx_chLinkMapBak32ch.png"));
    const QString labels = groupLabels(m_on32 ? kGroupsOn32 : kGroupsOn48);
    QFont popupFont(QStringLiteral("Dewarden Dot Font 1"));
    popupFont.setPointSize(NS_Utilities::adjustFontSizeForMac(8));
    const QPixmap menu = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_menu.png"));
    for (int k = 0; k < kLinkChannels; ++k) {
        const int row = k / 16;
        const int column = k % 16;
        // Each block of four columns is set 2 pixels further right. Entry 21 is row 1, column 5: x
        // = 205 + 2 = 207 and y = 44, which puts its button at 220, 81 and its pop-up at 220, 95,
        // just under the button.
        const int x = 41 * column + 2 * (column / 4);
        const int y = row < 3 ? 44 * row : 146;

        auto* button = new StateDisplayWidget(chLinkmap_frame, nullptr);
        button->setObjectName(QStringLiteral("link_btn_%1").arg(k + 1));
        button->setWindowTitle(button->objectName());
        button->setGeometry(13 + x, 37 + y, kLinkButtonWidth, kLinkButtonHeight);
        button->setCombinedImage(menu);
        button->setnSubImages(kMenuFrames);
        m_linkButtons.append(button);

        auto* popup = new CPopup(chLinkmap_frame, nullptr);
        popup->setObjectName(QStringLiteral("popup_menu_%1").arg(k + 1));
        popup->setWindowTitle(popup->objectName());
        popup->setGeometry(13 + x, 51 + y, 1, 1);
        popup->setBackgroundColor(kLinkPopupColour);
        popup->setButtonTextColor(kLinkPopupColour);
        popup->setText(QString());
        popup->setLabels(labels);
        popup->setColumnsCount(kPopupColumns);
        popup->setLabelSize(QSize(28, 16));
        // The counts add up to 27, which is NONE and the 26 groups of the larger model.
        popup->setGroupOverride(QStringLiteral("1;6;6;6;6;2"));
        popup->setFont(popupFont);
        m_linkPopups.append(popup);

        // The pop-up is the context object of the connection, so the lambda goes when the pop-up
        // does.
        connect(button, &StateDisplayWidget::clicked, popup, [popup](int) { popup->dynamicPopup(); });
        connect(popup, qOverload<int, CPopup*>(&CPopup::selectionChanged), this, &ChannelLink::clickLinkMap);

        // Bound with the rest of the page.
        auto* notifier = CSimpleNotifier::Create(
            server, this,
            QStringLiteral("%1kGroupID_Input/kGroupID")
                .arg(QString::number(linkChannel(k), 16).toUpper(), 2, QLatin1Char('0')),
            -1, SLOT(updateLinkMap(int, CSimpleNotifier*)));
        // The address holds the channel as two hexadecimal digits: input channel 10 gives
        // "0AkGroupID_Input/kGroupID".
        m_linkNotifiers.append(notifier);

        // These entries are hidden, not left out, so that index k still means the same channel in
        // all three lists.
        if (m_on32 && k >= 32 && k < kInputChannels) {
            button->hide();
            popup->hide();
        }
    }
}

void ChannelLink::click_clear_all() {
    // Every channel's NONE, and what the console's link rules move with it, is one undo step.
    const UndoEdit edit(memapi());
    // Works through the pop-ups alone: the notifiers are written in clickLinkMap, which
    // selectionChanged calls.
    for (CPopup* popup : m_linkPopups)
        popup->setSelection(0);
}

void ChannelLink::showMask(const QList<COnOffButton*>& buttons, int mask) {
    for (int bit = 0; bit < buttons.size(); ++bit)
        if (COnOffButton* button = buttons.at(bit))
            button->setChecked((static_cast<quint32>(mask) >> bit) & 1u);
}

void ChannelLink::editMask(CSimpleNotifier* notifier, const QList<COnOffButton*>& buttons, int bit) {
    if (!notifier || bit < 0 || bit >= buttons.size() || !buttons.at(bit))
        return;
    // Starts from the notifier's present value, so the other bits keep their state. With mask 0x21
    // and bit 3 the result is 0x29 when the button is on and 0x21 when it is off.
    quint32 mask = static_cast<quint32>(notifier->getValue());
    // Qt toggles a checkable button before it emits clicked, so this is already the new state.
    if (buttons.at(bit)->isChecked())
        mask |= 1u << bit;
    else
        mask &= ~(1u << bit);
    notifier->setValue(static_cast<int>(mask));
}

void ChannelLink::updateLinkParam1(int mask) {
    showMask(m_firstMask, mask);
}

void ChannelLink::updateLinkParam2(int mask) {
    showMask(m_secondMask, mask);
}

void ChannelLink::clickLinkParam1Btn(int bit) {
    editMask(m_firstMaskNotifier, m_firstMask, bit);
}

void ChannelLink::clickLinkParam2Btn(int bit) {
    editMask(m_secondMaskNotifier, m_secondMask, bit);
}

void ChannelLink::clickLinkMap(int value, CPopup* sender) {
    const int k = m_linkPopups.indexOf(sender);
    // An unknown sender gives -1. The second test covers a pop-up that signals during building,
    // before its notifier is in the list.
    if (k < 0 || k >= m_linkNotifiers.size())
        return;
    // Each stereo entry has a value of its own for NONE: the third one, k = kInputChannels + 2,
    // writes kFirstStereoNone + 2. An input channel writes plain 0.
    if (value == 0 && k >= kInputChannels)
        value = kFirstStereoNone + (k - kInputChannels);
    // The button shows the choice at once, without waiting for the notifier to report it.
    m_linkButtons.at(k)->setValue(value);
    // The pop-up's choice comes after its press has ended: the choice is an undo step of its own,
    // so that an Undo of an older edit never writes through a link made since.
    const UndoEdit edit(memapi());
    m_linkNotifiers.at(k)->setValue(value);
}

void ChannelLink::updateLinkMap(int value, CSimpleNotifier* sender) {
    const int k = m_linkNotifiers.indexOf(sender);
    // A notifier that reports before postInitialize has added it to the list is not found and
    // changes nothing. Values outside the shown range leave the display as it was.
    if (k < 0 || value < 0 || value > kLargestShownGroup)
        return;
    // Undoes the mapping of clickLinkMap: values from kFirstStereoNone up select item 0, NONE,
    // while the button below takes the value unchanged.
    m_linkPopups.at(k)->setSelectText(value >= kFirstStereoNone ? 0 : value, false);
    m_linkButtons.at(k)->setValue(value);
}
