#include "MixerSetup.h"

#include "CSimpleNotifier.h"
#include "UndoEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>

#include <algorithm>

namespace {

IMemAPI::TSymbolQuery gMixerSetupAddresses[MixerSetup::kAddressRows + 1] = {
    {"kMixBusType/kBusType", -1, -1},
    {"kMatrixBusType/kBusType", -1, -1},
    {"kMixPair/kPair", -1, -1},
    {"kMatrixPair/kPair", -1, -1},
    {"kMixFromInPanLink/kVariPanLink", -1, -1},
    {"kMatrixFromInPanLink/kVariPanLink", -1, -1},
    {nullptr, -1, -1},
};

// The notifiers of every channel, the second bus of each pair included: a change anywhere reloads.
const char* const kMixObserved[] = {"FEkMixBusType/kBusType", "FEkMixPair/kPair",
                                    "FEkMixFromInPanLink/kVariPanLink"};
const char* const kMatrixObserved[] = {"FEkMatrixBusType/kBusType", "FEkMatrixPair/kPair",
                                       "FEkMatrixFromInPanLink/kVariPanLink"};

QString mixerSetupText(const char* source) {
    return QCoreApplication::translate("MixerSetup", source);
}

// The largest size, at most points, at which every text is no wider than width: where the
// platform's font runs wider than the form was drawn for, the caption shrinks rather than being cut.
int fittingPoints(QFont font, const QStringList& texts, int width, int points) {
    for (; points > MixerSetup::kSmallestPoints; --points) {
        font.setPointSize(points);
        const QFontMetrics metrics(font);
        bool fits = true;
        for (const QString& text : texts)
            fits = fits && metrics.horizontalAdvance(text) <= width;
        if (fits)
            break;
    }
    return points;
}

void setComboFont(QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.frame = true;
    const int field =
        box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
    QFont font = box->font();
    font.setPointSize(fittingPoints(font, items, field - MixerSetup::kTextMargin, MixerSetup::kComboPoints));
    box->setFont(font);
}

// The size at which the label's lines fit its place, never above its present size.
int labelPoints(const QLabel* label) {
    const QFont font = label->font();
    const int points = font.pointSize();
    if (points <= 0)
        return points; // a pixel-sized font is left as it is
    return fittingPoints(font, label->text().split(QLatin1Char('\n')), label->contentsRect().width(), points);
}

void setLabelPoints(QLabel* label, int points) {
    if (points <= 0 || points == label->font().pointSize())
        return;
    QFont font = label->font();
    font.setPointSize(points);
    label->setFont(font);
}

} // namespace

const IMemAPI::TSymbolQuery* MixerSetup::addressTable() {
    return gMixerSetupAddresses;
}

MixerSetup::MixerSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    m_ui.setupUi(this);
    m_reloadTimer = new QTimer(this);
    m_reloadTimer->setObjectName(QStringLiteral("reloadTimer"));
    m_reloadTimer->setSingleShot(true);
    m_reloadTimer->setInterval(kReloadDelayMs);
    connect(m_reloadTimer, &QTimer::timeout, this, &MixerSetup::recalc_ui);
    for (const Ui_MixerSetup::Row* rows : {m_ui.mixRows, m_ui.matrixRows}) {
        const int count = rows == m_ui.mixRows ? Ui_MixerSetup::kMixRows : Ui_MixerSetup::kMatrixRows;
        for (int i = 0; i < count; ++i)
            for (QComboBox* box : {rows[i].signalType, rows[i].busType})
                connect(box, QOverload<int>::of(&QComboBox::activated), this, &MixerSetup::updateCheckBox);
    }
    init();
}

void MixerSetup::init() {
    m_memAPI = nullptr;
    m_pending = 0;
}

void MixerSetup::postInitialize(IMemAPI& memAPI) {
    if (m_memAPI)
        return;
    m_memAPI = &memAPI;
    // Resolved once for the process; a table that found no names (element 0) is tried again rather
    // than leaving every later dialog reading zeros and writing nowhere.
    if (gMixerSetupAddresses[0].element < 1) {
        for (IMemAPI::TSymbolQuery* row = gMixerSetupAddresses; row->name; ++row)
            row->element = row->param = -1;
        memAPI.MAPI_translateSymbolicNames(gMixerSetupAddresses);
    }
    const char* slot = SLOT(handle_consoleChanges(int));
    CSimpleNotifier::Create(memAPI, this, QStringLiteral("00kSetupPanNominal/kPanNominal"), 0, slot);
    for (int channel = 0; channel < kMixBuses; ++channel)
        for (const char* address : kMixObserved)
            CSimpleNotifier::Create(memAPI, this, QString::fromLatin1(address), channel, slot);
    for (int channel = 0; channel < kMatrixBuses; ++channel)
        for (const char* address : kMatrixObserved)
            CSimpleNotifier::Create(memAPI, this, QString::fromLatin1(address), channel, slot);
}

int MixerSetup::value(AddressRow row, int channel) const {
    const IMemAPI::TSymbolQuery& address = gMixerSetupAddresses[row];
    return m_memAPI->MAPI_getIndParam(address.element, address.param, static_cast<short>(channel), false,
                                      nullptr);
}

void MixerSetup::write(AddressRow row, int channel, int value, unsigned flags) {
    const IMemAPI::TSymbolQuery& address = gMixerSetupAddresses[row];
    m_memAPI->MAPI_setIndParam(address.element, address.param, static_cast<short>(channel), value, flags,
                               IMemAPI::ePostToConsole);
}

void MixerSetup::load(QComboBox* box, const QStringList& items, AddressRow row, int channel) {
    box->clear();
    box->addItems(items);
    const int stored = value(row, channel);
    // A value beyond the items shows none, and OK then leaves it as it is.
    box->setCurrentIndex(stored >= 0 && stored < items.size() ? stored : -1);
    setComboFont(box);
}

void MixerSetup::doRecalc_ui(bool toConsole) {
    if (!m_memAPI)
        return;
    const QStringList signalTypes{mixerSetupText("MONOx2"), mixerSetupText("STEREO")};
    const QStringList busTypes{mixerSetupText("VARI(PRE EQ)"), mixerSetupText("VARI(PRE FADER)"),
                               mixerSetupText("FIXED")};
    const QStringList sendPoints{mixerSetupText("PRE EQ"), mixerSetupText("PRE FADER")};
    const unsigned flags = m_memAPI->MAPI_dirtyAllFlags(nullptr);
    auto combo = [&](QComboBox* box, const QStringList& items, AddressRow row, int channel) {
        if (!toConsole) {
            load(box, items, row, channel);
            return;
        }
        if (box->currentIndex() >= 0)
            write(row, channel, box->currentIndex(), flags);
        setComboFont(box);
    };
    auto panLink = [&](QCheckBox* box, AddressRow row, int channel) {
        if (toConsole)
            write(row, channel, box->isChecked() ? 1 : 0, flags); // disabled or not
        else
            box->setChecked(value(row, channel) != 0);
    };
    for (const Ui_MixerSetup::Row& row : m_ui.mixRows)
        combo(row.busType, busTypes, kMixBusRow, row.channel);
    for (const Ui_MixerSetup::Row& row : m_ui.mixRows)
        combo(row.signalType, signalTypes, kMixPairRow, row.channel);
    for (const Ui_MixerSetup::Row& row : m_ui.matrixRows)
        combo(row.busType, sendPoints, kMatrixBusRow, row.channel);
    for (const Ui_MixerSetup::Row& row : m_ui.matrixRows)
        combo(row.signalType, signalTypes, kMatrixPairRow, row.channel);
    // The pan links last: switching a pair on or off clears the pair's pan link.
    for (const Ui_MixerSetup::Row& row : m_ui.mixRows)
        panLink(row.panLink, kMixPanLinkRow, row.channel);
    for (const Ui_MixerSetup::Row& row : m_ui.matrixRows)
        panLink(row.panLink, kMatrixPanLinkRow, row.channel);
    updateCheckBox(0);
    if (!toConsole)
        emit loaded();
}

void MixerSetup::updateCheckBox(int) {
    for (const Ui_MixerSetup::Row* rows : {m_ui.mixRows, m_ui.matrixRows}) {
        const int count = rows == m_ui.mixRows ? Ui_MixerSetup::kMixRows : Ui_MixerSetup::kMatrixRows;
        for (int i = 0; i < count; ++i) {
            const Ui_MixerSetup::Row& row = rows[i];
            // A matrix send point has no FIXED item, so there it comes down to STEREO.
            row.panLink->setEnabled(row.signalType->currentIndex() == kStereo &&
                                    row.busType->currentIndex() != kFixed);
        }
    }
}

void MixerSetup::handle_consoleChanges(int) {
    if (m_pending++ == 0)
        m_reloadTimer->start();
}

void MixerSetup::recalc_ui() {
    if (m_pending <= 0)
        return;
    m_pending = 0;
    doRecalc_ui(false);
}

void MixerSetup::done(int result) {
    m_reloadTimer->stop();
    m_pending = 0;
    QDialog::done(result);
}

void MixerSetup::fitCaptions() {
    // The row labels share one size, so that the column reads evenly.
    int rowPoints = -1;
    QList<QLabel*> rowLabels;
    for (const Ui_MixerSetup::Row* rows : {m_ui.mixRows, m_ui.matrixRows}) {
        const int count = rows == m_ui.mixRows ? Ui_MixerSetup::kMixRows : Ui_MixerSetup::kMatrixRows;
        for (int i = 0; i < count; ++i) {
            rowLabels << rows[i].label;
            const int points = labelPoints(rows[i].label);
            rowPoints = rowPoints < 0 ? points : std::min(rowPoints, points);
        }
    }
    for (QLabel* label : findChildren<QLabel*>())
        setLabelPoints(label, rowLabels.contains(label) ? rowPoints : labelPoints(label));
}

void MixerSetup::execute() {
    const QPointer<MixerSetup> self(this);
    if (m_memAPI) {
        fitCaptions(); // the window's fonts are final now
        doRecalc_ui(false);
        const int result = exec();
        if (self && result == QDialog::Accepted) {
            // Mixer Setup's OK is one of the changes that take no undo step.
            const NoUndoStep notUndone;
            doRecalc_ui(true);
        }
    }
    if (self)
        deleteLater();
}
