#include "selectedChannel.h"

#include "CCompCurve.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CHADial.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CTransLabel.h"
#include "CValueRangeProxy.h"
#include "FittedFont.h"
#include "Pair.h"
#include "SendCellGenerators.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

#include <map>
#include <memory>

namespace {

const QColor kWindowWhite(255, 255, 255);
const QColor kWindowBlack(0, 0, 0);
constexpr int kWindowPoints = 8;

void setBackgroundImage(QWidget* widget, const QPixmap& image) {
    QPalette p = widget->palette();
    p.setBrush(widget->backgroundRole(), QBrush(image));
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

void whiteOnBlack(QWidget* widget, bool autoFill) {
    QPalette p = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, kWindowWhite);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, kWindowBlack);
    widget->setPalette(p);
    if (autoFill)
        widget->setAutoFillBackground(true);
}

} // namespace

selectedChannel::selectedChannel(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setAttribute(attribute);
    init();
}

selectedChannel::~selectedChannel() = default;

void selectedChannel::init() {
    mChannelNotifier = nullptr;
    mPendingChannelChanges = 0;

    // The generators live only while they build; the cells, frames and labels stay.
    const auto images = [this](const QString& path) { return formImage(path); };
    {
        auto* mix = new matrixLayout(this);
        mix->setGrid(QPoint(8, 128), 0, kMixCells, 2, 8, kCellRowGap, true, QPoint(0, 0));
        mix->setChannelNotifier(&mChannelNotifier);
        mix->setImageSource(images);
        connect(mix, &matrixLayout::mixDialCreated, this, &selectedChannel::OnWidgetCreated);
        connect(mix, &CLayout::pairCreated, this, &selectedChannel::OnPairCreated);
        mMixGroup = mix->createGroup(nullptr);
        mMixGroup->setObjectName(QStringLiteral("mixSendGroup"));
        delete mix;

        auto* matrix = new matrixLayoutMatrix(this);
        matrix->setGrid(QPoint(170, 128), 0, kMatrixCells, 1, 0, kCellRowGap, true, QPoint(0, 0));
        matrix->setChannelNotifier(&mChannelNotifier);
        matrix->setImageSource(images);
        connect(matrix, &matrixLayoutMatrix::matrixDialCreated, this, &selectedChannel::OnMatrixCreated);
        connect(matrix, &CLayout::pairCreated, this, &selectedChannel::OnMatrixPairCreated);
        mMatrixGroup = matrix->createGroup(nullptr);
        mMatrixGroup->setObjectName(QStringLiteral("matrixSendGroup"));
        delete matrix;

        auto* stMono = new matrixLayoutMatrixStMono(this);
        stMono->setGrid(QPoint(170, 128), 0, kStMonoCells, 1, 0, kCellRowGap, true, QPoint(0, 0));
        stMono->setChannelNotifier(&mChannelNotifier);
        stMono->setImageSource(images);
        connect(stMono, &matrixLayoutMatrixStMono::matrixStMonoDialCreated, this,
                &selectedChannel::OnMatrixStMonoCreated);
        mStMonoGroup = stMono->createGroup(nullptr);
        mStMonoGroup->setObjectName(QStringLiteral("stMonoSendGroup"));
        delete stMono;
    }

    connect(HADial, &CHADial::changePatchIn, this, &selectedChannel::haGainEnabledChange);

    // The channel and input-patch choices are trimmed for the model whenever their lists are built.
    for (CPopup* p : {channelSelectPopup, csInPatchPopup})
        connect(p, &CPopup::dynamicListCreated, this, &selectedChannel::handle_popupListsCreated);
    CPopup* const patchPopups[5] = {DirectPopup, insertOutInPopup, insertOutOutPopup, insertInPopup,
                                    csOutPatchPopup};
    for (int i = 0; i < 5; ++i) {
        mBinders[i] = new CSearchablePopup(this);
        mBinders[i]->setPopup(patchPopups[i], false);
        connect(patchPopups[i], &CPopup::dynamicListCreated, this,
                &selectedChannel::handle_popupListsCreated);
    }

    // The icon pop-up opens on the right button outside the name, which a press starts to edit.
    ch_popup->setLabelContains(NameEditLabel->geometry());
    ch_popup->rightButtonOnly = true;
    ch_name->hideAfterEdit = true;
    ch_name->keepOnContextMenu = true;
    ch_name->hide();
    Equalizer->setHandleImage(formImage(QStringLiteral(":/img/k9rx_slch_bal_eq.png")));

    QFont dotFont = font();
    dotFont.setFamily(QStringLiteral("Dewarden Dot Font 1"));
    dotFont.setPointSize(kWindowPoints);
    for (QWidget* w :
         std::initializer_list<QWidget*>{channelSelectPopup, csInPatchPopup, csOutPatchPopup, compKeyInPopup,
                                         insertInPopup, insertOutOutPopup, insertOutInPopup, insertPosPopup,
                                         DirectPopup, gateSourcePopup, compKeyInDeEsser})
        w->setFont(dotFont);

    setBackgroundImage(this, formImage(QStringLiteral(":/img/k9rx_slch_bak_main.png")));
    setBackgroundImage(gateGroup, formImage(QStringLiteral(":/img/k9rx_slch_bak_dyna_1.png")));
    setBackgroundImage(compGroup, formImage(QStringLiteral(":/img/k9rx_slch_bak_dyna_2.png")));
    setBackgroundImage(gateFilterGroup, formImage(QStringLiteral(":/img/k9rx_slch_bak_filter.png")));
    setBackgroundImage(gateCompCurve, formImage(QStringLiteral(":/img/k9rx_slch_grph_dynamics.png")));
    setBackgroundImage(CompCurve, formImage(QStringLiteral(":/img/k9rx_slch_grph_dynamics.png")));
    QPalette namePalette = ch_name->palette();
    namePalette.setColor(QPalette::Text, kWindowWhite);
    ch_name->setPalette(namePalette);
    inoutpointLabel->setPixmap(formImage(QStringLiteral(":/img/k9rx_slch_txt_out_in_point.png")));

    for (CLabelDisplay* d : findChildren<CLabelDisplay*>())
        whiteOnBlack(d, true);
    for (CPopup* p : findChildren<CPopup*>()) {
        whiteOnBlack(p, false);
        p->setButtonTextColor(kWindowWhite);
    }

    // Value texts as large as the small boxes hold: the dot font's desktop stand-in is larger. A
    // label centres its line box, not the ink, so the ink gets a pixel of room above and below.
    const QSize lineRoom(0, 2);
    for (CLabelDisplay* d : findChildren<CLabelDisplay*>())
        d->setFont(FittedFont::fit(d->font(), QStringLiteral("+88.8dB"), d->size() - lineRoom));
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<CNameEditor*>(w) || qobject_cast<CPopup*>(w))
            w->setFont(FittedFont::fit(w->font(), QStringLiteral("CH 48"), w->size() - lineRoom));
    // The channel's display name and stored name sit in 12-pixel strips over the icon, and the
    // de-esser's fixed key source in the key pop-up's 11-pixel place: their whole line, not only the
    // capitals, has to fit or the tops are cut.
    const struct {
        QLabel* label;
        QString longest;
        QSize room;
    } lines[] = {{channel_label, QStringLiteral("MONO(C)"), lineRoom},
                 {NameEditLabel, QStringLiteral("MONO(C)"), lineRoom},
                 {compKeyInDeEsser, compKeyInDeEsser->text(), QSize(2, 0)}};
    for (const auto& [label, longest, room] : lines) {
        QFont f = FittedFont::fit(label->font(), longest, label->size() - room);
        while (QFontMetrics(f).height() > label->height() && f.pixelSize() != 1) {
            const int px = f.pixelSize() > 0 ? f.pixelSize() : QFontMetrics(f).height();
            f.setPixelSize(px - 1);
        }
        label->setFont(f);
    }

    // Where widgets share a place, the one that suits an input channel with a gate shows until the
    // logic decides: the insert's head amp only for an insert patched to a 48ES head amp, the
    // stereo/mono sends only for a matrix.
    HAGroup_ins->hide();
    gateCompCurve->hide();
    compKeyInDeEsser->hide();
    mStMonoGroup->hide();
}

void selectedChannel::OnWidgetCreated(QWidget* widget) {
    if (widget)
        mMixCells.append(widget);
}

void selectedChannel::OnPairCreated(QWidget* widget) {
    if (widget)
        mMixPairLabels.append(widget);
}

void selectedChannel::OnMatrixCreated(QWidget* widget) {
    if (widget)
        mMatrixCells.append(widget);
}

void selectedChannel::OnMatrixPairCreated(QWidget* widget) {
    if (widget)
        mMatrixPairLabels.append(widget);
}

void selectedChannel::OnMatrixStMonoCreated(QWidget* widget) {
    if (widget)
        mStMonoCells.append(widget);
}

void selectedChannel::setMixPairWidgetsVisible(int pairIndex, bool visible) {
    setMixPairEnabled(mMixCells, pairIndex, visible);
}

void selectedChannel::haGainEnabledChange(bool enabled) {
    HAGroup->setVisible(enabled);
}
