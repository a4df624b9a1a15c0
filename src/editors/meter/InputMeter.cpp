/*
 * Builds the input page's meter cells and, once a memory interface arrives, binds them to it. The
 * constructor sets up the form and lets a layout builder report the cells it creates, which are
 * collected in m_cells. The order of that list matters: a cell's index selects both its fader
 * address and whether a smaller console hides it. EX_postInitialize() then creates the
 * metering-point notifier, prepares the readouts, assigns the server and finally fits the page to
 * the console model.
 */
#include "InputMeter.h"

#include "CSimpleNotifier.h"
#include "CTextSlider.h"
#include "IMemAPI.h"
#include "MeterLayouts.h"
#include "NSMeterCommon.h"
#include "Utilities.h"

#include <QFrame>

namespace {

// The channels a 32-channel console lacks: list indexes 32 to 47.
constexpr int kFirstMissingOn32 = 32;
constexpr int kLastMissingOn32 = 47;
constexpr int kFaderTable = 103;
constexpr int kReadoutPoints = 8;

const MeterPageNames kInputNames{"inputMeter",
                                 kMeterBaseWidth,
                                 "input_meter",
                                 "input_base",
                                 "onoff_peakhold",
                                 "popup_inpoint",
                                 "00kSetupMeterSetup/kMeterSetupInpPoint",
                                 NSMeterCommon::kInputPointLabels,
                                 kMeterInput32Background};

} // namespace

inputMeter::inputMeter(QWidget* parent, const char* name, Qt::WidgetAttribute attribute) : QWidget(parent) {
    m_ui.setupUi(this, kInputNames);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

void inputMeter::init() {
    auto* builder = new meterLayout1(m_ui.base);
    // Connected before createGroup(), since a cell reported earlier would be missing from m_cells.
    // While this constructor runs, the virtual slot resolves to inputMeter's own version, even for
    // a derived object.
    connect(builder, &meterLayout1::inputCreated, this, &inputMeter::inWidgetCreated);
    m_group = builder->createGroup(m_ui.base);
}

void inputMeter::postInitialize() {
    IMemAPI* api = memapi();
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    // Without an interface, or without its extension, the page counts as the full model and no
    // cell is hidden.
    const bool full = !xtnd || xtnd->MAPI_is48Model(nullptr);
    m_ui.setBackground(QString::fromLatin1(full ? kMeterInputBackground : kMeterInput32Background));
    // The size test covers a list shorter than 48 cells. Cells from index 48 on are left alone on
    // both models.
    for (int i = kFirstMissingOn32; i <= kLastMissingOn32 && i < m_cells.size(); ++i)
        if (QWidget* cell = m_cells.at(i))
            cell->setVisible(full);
}

void inputMeter::inWidgetCreated(QWidget* widget) {
    if (widget)
        m_cells.append(widget);
}

void inputMeter::handle_meterModeInputChange(int v) {
    NSMeterCommon::meterModeChange(memapi(), m_cells, v, NSMeterCommon::kInputPage);
}

inputMeterIEditorExtensions::inputMeterIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                         QWidget* parent, const char* name,
                                                         Qt::WidgetAttribute attribute)
    : inputMeter(parent, name, attribute), m_addOn(addOn) {}

HRESULT inputMeterIEditorExtensions::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT inputMeterIEditorExtensions::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT inputMeterIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A null interface, or the one already bound, changes nothing and still answers kS_OK; a
    // different one runs the whole binding again.
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    // Stored first, because postInitialize() and the metering-point slot both get the interface
    // through memapi(), which answers from this member.
    m_memAPI = memAPI;
    CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"), 0,
                            SLOT(handle_meterModeInputChange(int)));
    QFont readoutFont = font();
    readoutFont.setFamily(QStringLiteral("Dewarden Dot Font 1"));
    readoutFont.setPointSize(NS_Utilities::adjustFontSizeForMac(kReadoutPoints));
    for (int i = 0; i < m_cells.size(); ++i) {
        CTextSlider* readout = NSMeterCell::readoutOf(m_cells.at(i));
        // A cell without a readout is skipped while i still advances, so the later addresses keep
        // matching their cells.
        if (!readout)
            continue;
        readout->setFont(readoutFont);
        readout->setFocusPolicy(Qt::ClickFocus);
        readout->setTableId(kFaderTable);
        readout->setUseTableId(true);
        readout->setEditable(true);
        // The address opens with the list index as two hexadecimal digits, followed by the fader
        // suffix: index 10 gives "0a" and index 47 gives "2f".
        readout->setNamedAddress(QString::asprintf("%02x", i) +
                                 QString::fromLatin1(NSMeterCommon::kInputFader));
        readout->setEnabled(false);
    }
    memAPI->MAPI_assignServer(this, 0);
    postInitialize();
    return kS_OK;
}

HRESULT inputMeterIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT inputMeterIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // On failure *module is left as the caller had it.
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}
