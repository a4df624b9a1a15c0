/*
 * Runs the output meter page: it collects the cells, ties the bus readouts to their faders and
 * rebinds the meters when a metering point changes. The constructor builds the form and lets two
 * layout builders append their cells to m_cells, whose order everything later depends on.
 * EX_postInitialize then brings the memory interface, creates the notifiers and gives the readouts
 * their addresses. From then on, changes arrive through the two handle_ slots, which pass the
 * whole cell list to meterModeChange.
 */
#include "OutputMeter.h"

#include "CSimpleNotifier.h"
#include "CTextSlider.h"
#include "IMemAPI.h"
#include "MeterLayouts.h"
#include "NSMeterCommon.h"

#include <QFrame>

namespace {

constexpr int kReadoutTable = 103;

const MeterPageNames kOutputNames{"outputMeter",
                                  942,
                                  "output_meter",
                                  "output_base",
                                  "onoff_peakhold2",
                                  "popup_meterpoint",
                                  "00kSetupMeterSetup/kMeterSetupOutPoint",
                                  NSMeterCommon::kOutputPointLabels,
                                  kMeterOutputBackground};

// The fader a bus cell's readout shows: its address and the bus number of list index i.
struct BusFader {
    const char* address;
    // The range runs from first up to but not including end, in positions of m_cells.
    int first;
    int end;
};
// The ranges adjoin and stop before the first monitor cell, since monitor and cue cells have no
// readout to bind.
const BusFader kBusFaders[] = {
    {NSMeterCommon::kMixFader, 0, NSMeterCommon::kFirstMatrixCell},
    {NSMeterCommon::kMatrixFader, NSMeterCommon::kFirstMatrixCell, NSMeterCommon::kFirstStereoCell},
    {NSMeterCommon::kStereoFader, NSMeterCommon::kFirstStereoCell, NSMeterCommon::kFirstMonitorCell},
};

} // namespace

outputMeter::outputMeter(QWidget* parent, const char* name) : QWidget(parent) {
    m_ui.setupUi(this, kOutputNames);
    // Replaces the object name that setupUi has just set; with a null name, "outputMeter" stays.
    if (name)
        setObjectName(QString::fromLatin1(name));
    init();
}

void outputMeter::init() {
    // Both builders fill the one list: mixes, matrices, then the stereo bus, monitor and cue.
    auto* buses = new meterLayoutOut1(m_ui.base);
    // Connected before createGroup, because a cell is announced only once, as it is made. This
    // runs inside the constructor, so an override of outWidgetCreated in a derived class is not
    // reached.
    connect(buses, &meterLayoutOut1::outputCreated, this, &outputMeter::outWidgetCreated);
    m_group = buses->createGroup(m_ui.base);
    // Has to come second: its eight cells follow the 24 of the first builder and take positions 24
    // to 31 of the list. Its group frame is not kept.
    auto* masters = new meterLayoutOut2(m_ui.base);
    connect(masters, &meterLayoutOut2::outputCreated, this, &outputMeter::outWidgetCreated);
    masters->createGroup(m_ui.base);
}

void outputMeter::postInitialize() {}

void outputMeter::outWidgetCreated(QWidget* widget) {
    if (widget)
        m_cells.append(widget);
}

void outputMeter::outstateWidgetCreated(QWidget* widget) {
    if (widget)
        m_stateWidgets.append(widget);
}

// memapi() is virtual: in this class it gives null, in the derived editor the interface it was
// given.
void outputMeter::handle_meterModeOutputChange(int v) {
    NSMeterCommon::meterModeChange(memapi(), m_cells, v, NSMeterCommon::kOutputPage);
}

void outputMeter::handle_meterModeCueChange(int v) {
    NSMeterCommon::meterModeChange(memapi(), m_cells, v, NSMeterCommon::kCueMonitorPage);
}

// The add-on pointer is kept without taking a reference, so the add-on has to outlive the page.
outputMeterIEditorExtensions::outputMeterIEditorExtensions(IGenericEditorPluginInterface* addOn,
                                                           QWidget* parent, const char* name)
    : outputMeter(parent, name), m_addOn(addOn) {}

// The page has no state of its own to save or load.
HRESULT outputMeterIEditorExtensions::ppd_save(QVariant*) {
    return kE_FAIL;
}

HRESULT outputMeterIEditorExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

HRESULT outputMeterIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    // A repeated call with the same interface ends here, so the notifiers are not created twice;
    // null is ignored and still answers kS_OK.
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    // Set before the notifiers are made, so that a handler run from here on finds the interface
    // through memapi().
    m_memAPI = memAPI;
    CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), 0,
                            SLOT(handle_meterModeOutputChange(int)));
    CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupCuePoint"), 0,
                            SLOT(handle_meterModeCueChange(int)));
    for (const BusFader& bus : kBusFaders) {
        // The size test keeps at() within the list should it hold fewer cells than the table
        // expects.
        for (int i = bus.first; i < bus.end && i < m_cells.size(); ++i) {
            CTextSlider* readout = NSMeterCell::readoutOf(m_cells.at(i));
            if (!readout)
                continue;
            readout->setFocusPolicy(Qt::ClickFocus);
            readout->setTableId(kReadoutTable);
            readout->setUseTableId(true);
            readout->setEditable(true);
            // The address starts with the bus number within its own kind as two hex digits: the
            // mix cell at position 10 gives "0a", and the first matrix cell starts again at "00".
            readout->setNamedAddress(QString::asprintf("%02x", i - bus.first) +
                                     QString::fromLatin1(bus.address));
            // Disabled, the readout takes no mouse or key input in spite of the click focus and
            // editable settings above; it only displays.
            readout->setEnabled(false);
        }
    }
    memAPI->MAPI_assignServer(this, 0);
    // Called last, so an override finds the notifiers and readout addresses in place.
    postInitialize();
    return kS_OK;
}

HRESULT outputMeterIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT outputMeterIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    // *module is written only on success, and no reference is added for the caller.
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}
