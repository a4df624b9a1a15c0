/*
 * Shows one output port and lets the user edit it. initialize must run once before assignChannel,
 * which can then be called again for each new port. The patch source decides more than the
 * pop-up's text: patchChanged picks from it the name to edit and the delay to bind, either the
 * port's own or a monitor output's. Delay edits go from a widget through a unit conversion into
 * m_delayNotifier, and stored values come back through showDelay to the dial and both boxes.
 * m_updating marks changes made by the code, so that they are not written back as edits.
 */
#include "OutputPortStrip.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CSpinBox.h"
#include "DelayTimeValueConverter.h"
#include "FittedFont.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "OutputPatchConfirmations.h"
#include "TNameObserver.h"
#include "UndoEdit.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

constexpr int kNameWords = 2; // eight characters

const char* const kUnitLabels[] = {"m", "feet", "sample", "ms"};
// The units after a number other than 1, in the texts that name a range.
const char* const kUnitPlurals[] = {"m", "feet", "samples", "ms"};
// One decimal for metres and feet, none for samples, two for milliseconds; indexed by unit like
// the labels.
const char* const kUnitFormats[] = {"%.1f", "%.1f", "%.0f", "%.2f"};
constexpr int kUnits = 4;

// The longest texts the pop-up and the name editor show.
const char* const kLongestSources[] = {"MONITOR L", "INS MTRX8", "CAS MTRX8", "CAS CUE L", "DIR CH48"};
const char* const kLongestName = "ABCDEFGH";
const char* const kLongestLevel = "-99.9dB";

// A unit outside 0 to 3 gives an empty text instead of reading past the table.
QString unitText(int unit, const char* const* texts) {
    return unit >= 0 && unit < kUnits ? QString::fromLatin1(texts[unit]) : QString();
}

// Sets a flag for a scope and puts the previous state back.
class FlagScope {
public:
    // Keeping the former state makes nested scopes work: delayUnitChanged holds the flag while
    // showDelay sets and restores it, and it must still be set when showDelay returns.
    explicit FlagScope(bool& flag) : mFlag(flag), mWas(flag) { mFlag = true; }
    ~FlagScope() { mFlag = mWas; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mWas;
};

} // namespace

OutputPortStrip::OutputPortStrip(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    m_ui.setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

OutputPortStrip::~OutputPortStrip() {
    // The pop-up keeps a bare pointer to the confirmation; it must not outlive it unwarned.
    if (m_ui.m_patchPopup)
        m_ui.m_patchPopup->setUserConfirmAction(nullptr);
}

void OutputPortStrip::init() {
    m_memAPI = nullptr;
    m_nameObserver = nullptr;
    m_delayNotifier = nullptr;
    m_updating = false;
    // This notifier lives as long as the strip and is given a new address for each port, whereas
    // the delay notifier is replaced at each binding.
    m_patchNotifier = new CSimpleNotifier(this);
    connect(m_patchNotifier, &CSimpleNotifier::valueChanged, this, &OutputPortStrip::patchChanged);
    m_ui.m_patchChNameEditor->setTrancateMode(CNameEditor::TruncateBoth);
    m_ui.m_unitLabel1->setText(unitText(kMsecUnit, kUnitLabels));
    // The minimum is lowered first so that -1 is within range. The real limits come later from
    // updateWidgetRange.
    m_ui.m_delayTimeSpinBox2->setMinValue(-1);
    m_ui.m_delayTimeSpinBox2->setValue(-1);
}

IMemAPIxtnd* OutputPortStrip::xtnd() const {
    return m_memAPI ? m_memAPI->MAPI_xtndInterface(nullptr) : nullptr;
}

// Read from memory at each call, so a conversion uses the unit in force at that moment;
// milliseconds without a memory interface.
int OutputPortStrip::delayUnit() const {
    return m_memAPI ? m_memAPI->MAPI_getIndParam(elem::kSetupDelayFunc,
                                                 param::kSetupDelayFunc::kDelayFuncUnit, 0, false, nullptr)
                    : kMsecUnit;
}

// Call once per strip: a second call would connect the widgets twice and each edit would be
// handled twice. Box 1 is fixed to milliseconds here, while box 2 gets its converter and format in
// delayUnitChanged.
void OutputPortStrip::initialize(IMemAPI* memAPI) {
    m_memAPI = memAPI;
    m_ui.m_delayTimeSpinBox1->setValueConverter(new DelayTimeValueConverter(memAPI, kMsecUnit));
    m_ui.m_delayTimeSpinBox1->setEditFormat(unitText(kMsecUnit, kUnitFormats));
    m_ui.m_delayTimeSpinBox1->setUnit(unitText(kMsecUnit, kUnitLabels), unitText(kMsecUnit, kUnitPlurals));
    // The dial and box 2 both count steps of the chosen unit and share a slot; box 1 counts
    // millisecond steps and needs its own.
    connect(m_ui.m_delayTimeDial, &QDial::valueChanged, this, &OutputPortStrip::delayTimeWidgetValueChanged);
    connect(m_ui.m_delayTimeSpinBox1, &CSpinBox::textualValueChanged, this,
            &OutputPortStrip::delayTimeSpinBoxTextualValueChanged);
    connect(m_ui.m_delayTimeSpinBox2, &CSpinBox::textualValueChanged, this,
            &OutputPortStrip::delayTimeSpinBoxTextualValueChanged);
    connect(m_ui.m_delayTimeSpinBox1, &CSpinBox::valueChanged, this,
            &OutputPortStrip::msecDelayTimeWidgetValueChanged);
    connect(m_ui.m_delayTimeSpinBox2, &CSpinBox::valueChanged, this,
            &OutputPortStrip::delayTimeWidgetValueChanged);
    // The filter sees the press before the dial does, while the stored delay is still the old one.
    m_ui.m_delayTimeDial->installEventFilter(this);
    // After the window has enlarged the fonts: the texts must still fit their small fields.
    QFont popupFont = m_ui.m_patchPopup->font();
    for (const char* text : kLongestSources)
        popupFont =
            FittedFont::fit(popupFont, QString::fromLatin1(text), m_ui.m_patchPopup->size() - QSize(4, 0));
    m_ui.m_patchPopup->setFont(popupFont);
    m_ui.m_patchChNameEditor->setFont(FittedFont::fit(m_ui.m_patchChNameEditor->font(),
                                                      QString::fromLatin1(kLongestName),
                                                      m_ui.m_patchChNameEditor->size() - QSize(4, 0)));
    m_ui.m_attLabel->setFont(FittedFont::fit(m_ui.m_attLabel->font(), QString::fromLatin1(kLongestLevel),
                                             m_ui.m_attLabel->size()));
    setUnitText(m_ui.m_unitLabel1, unitText(kMsecUnit, kUnitLabels));
}

void OutputPortStrip::setUnitText(QLabel* label, const QString& text) {
    label->setFont(FittedFont::fit(label->font(), text, label->size()));
    label->setText(text);
}

// Points the controls at another port. The source, attenuation, phase and meter get new addresses,
// the confirmation is rebuilt for the port's number, and the delay and name follow from the source
// through patchChanged. Without the extended interface nothing changes.
void OutputPortStrip::assignChannel(int type, int index) {
    IMemAPIxtnd* extended = xtnd();
    if (!extended)
        return;
    const int model = extended->MAPI_getModelType(nullptr);
    NSOutputPort::PortBinding binding = NSOutputPort::portBinding(model, type, index);
    // A port the model lacks leaves the strip as it was.
    if (!binding.valid)
        return;
    // Stored before the controls are rebound, because patchChanged may run during the assignments
    // below and reads m_binding.
    m_portType = type;
    m_portIndex = index;
    m_model = model;
    m_binding = binding;

    CPopup* popup = m_ui.m_patchPopup;
    // The address goes first, since the assignment that follows passes only the channel.
    popup->setNamedAddress(binding.patchSource.address);
    popup->forceDynamicListRecreation(0);
    m_memAPI->MAPI_assignServer(popup, binding.patchSource.channel);
    popup->setGroupOverride(binding.grouping);
    for (const auto& range : binding.removed)
        popup->removeMenuRange(range.first, range.second);

    // No source is -1, so this marks that patchChanged has not yet run for the new port.
    m_shownSource = -1;
    m_patchNotifier->setNamedAddress(binding.patchSource.address);
    m_memAPI->MAPI_assignServer(m_patchNotifier, binding.patchSource.channel);

    m_ui.m_attDial->setNamedAddress(binding.attenuation.address);
    m_memAPI->MAPI_assignServer(m_ui.m_attDial, binding.attenuation.channel);

    // The source straight from memory: the notifier reports only a value it did not hold.
    const int source = m_memAPI->MAPI_getIndParam(m_patchNotifier->element, m_patchNotifier->param,
                                                  m_patchNotifier->channel, false, nullptr);
    // If the old and new port both have source 5, the notifier may stay silent and m_shownSource
    // is still -1, so patchChanged runs here. It must, as the delay belongs to the port even when
    // the source is equal. If the notifier did report 5, the values match and the work is not done
    // twice.
    if (source != m_shownSource)
        patchChanged(source);

    m_ui.m_phaseButton->setNamedAddress(binding.phase.address);
    m_memAPI->MAPI_assignServer(m_ui.m_phaseButton, binding.phase.channel);
    m_ui.m_meter->setNamedAddress(binding.meter.address);
    m_memAPI->MAPI_assignServer(m_ui.m_meter, binding.meter.channel);

    // The pop-up lets go of the old confirmation before it is deleted, as it keeps only a bare
    // pointer. The new one carries this port's number.
    popup->setUserConfirmAction(nullptr);
    delete m_confirmation;
    m_confirmation =
        new NSPatchCommon::PortOutPatchIConfirmUserAction(m_memAPI, this, binding.confirmationPort);
    popup->setUserConfirmAction(m_confirmation);

    QString name;
    m_memAPI->MAPI_getDisplayStringForValue(0, NSOutputPort::kOutputPortTable, &name, nullptr,
                                            binding.portNameValue, 0, 0, 0);
    m_ui.m_portNameLabel->setText(name);

    updateWidgetRange();
    if (m_delayNotifier)
        showDelay(m_delayNotifier->getValue());

    // The delay unit and the sampling rate do not depend on the port, so their notifiers are made
    // once per strip. This waits until the delay is bound, because fsChanged does nothing without
    // a delay notifier and delayUnitChanged would skip range and value.
    if (!m_firstBindingDone) {
        m_firstBindingDone = true;
        // Shown at once, whether or not the binding reported the values.
        delayUnitChanged(CSimpleNotifier::Create(*m_memAPI, this,
                                                 QStringLiteral("00kSetupDelayFunc/kDelayFuncUnit"), 0,
                                                 SLOT(delayUnitChanged(int)))
                             ->getValue());
        fsChanged(CSimpleNotifier::Create(*m_memAPI, this, QStringLiteral("00kBackupCurrentFs/kCurrentFs"), 0,
                                          SLOT(fsChanged(int)))
                      ->getValue());
    }
}

// Starts from the port's own delay and lets monitorDelay replace it: source 29 binds both controls
// to monitor channel 1, and source 5 leaves the port's addresses in place. The switch and the time
// thus refer to the same delay.
void OutputPortStrip::bindDelay(int source) {
    NSOutputPort::AddressAt time = m_binding.delayTime;
    NSOutputPort::AddressAt on = m_binding.delayOn;
    NSOutputPort::monitorDelay(source, time, on);
    CSimpleNotifier* previous = m_delayNotifier;
    // Cleared before the deletion, so that code running meanwhile finds null and not a dying
    // object.
    m_delayNotifier = nullptr;
    delete previous;
    m_ui.m_delayButton->setNamedAddress(on.address);
    m_memAPI->MAPI_assignServer(m_ui.m_delayButton, on.channel);
    m_delayNotifier =
        CSimpleNotifier::Create(*m_memAPI, this, time.address, time.channel, SLOT(delayTimeChanged(int)));
}

// Leaves the editor hidden; patchChanged shows it again only for a source that has a short name.
void OutputPortStrip::unbindName() {
    TNameObserver* previous = m_nameObserver;
    m_nameObserver = nullptr;
    delete previous;
    m_ui.m_patchChNameEditor->hide();
}

// Rebuilds what depends on the source. The old name observer goes first, so a source without a
// name, such as 0 or a monitor output, ends with no observer and a hidden editor.
void OutputPortStrip::patchChanged(int source) {
    if (!m_memAPI || !m_binding.valid)
        return;
    m_shownSource = source;
    unbindName();
    NSOutputPort::AddressAt name;
    if (NSOutputPort::sourceName(source, name)) {
        CNameEditor* editor = m_ui.m_patchChNameEditor;
        m_nameObserver = TNameObserver::CreateAndConnect(editor, name.address, true, kNameWords, false);
        // Drops all the editor's connections to the observer, then adds just three: Return and an
        // accepted edit store the name, and an aborted edit reloads it.
        disconnect(editor, nullptr, m_nameObserver, nullptr);
        connect(editor, &CNameEditor::returnPressed, m_nameObserver, &TNameObserver::setLongNameFromParent);
        connect(editor, SIGNAL(acceptEdit()), m_nameObserver, SLOT(setLongNameFromParent()));
        connect(editor, SIGNAL(abortEdit()), m_nameObserver, SLOT(reloadValues()));
        m_memAPI->MAPI_assignServer(m_nameObserver, name.channel);
        // Read after the observer has its channel, so that the text is this source's name.
        editor->setText(m_nameObserver->getName());
        editor->show();
    }
    bindDelay(source);
    // The range comes before the value: the dial clamps a value to its current range, so a step
    // beyond the old limits would be cut.
    updateWidgetRange();
    if (m_delayNotifier)
        showDelay(m_delayNotifier->getValue());
}

// ---- delay: widgets to memory ----

void OutputPortStrip::delayTimeWidgetValueChanged(int step) {
    // Setting a widget from showDelay or updateWidgetRange also raises its change signal; without
    // this check the rounded step would be written back over the stored delay.
    if (m_updating)
        return;
    setFocus(Qt::OtherFocusReason);
    updateDelayTime(delayUnit(), step);
}

void OutputPortStrip::msecDelayTimeWidgetValueChanged(int step) {
    if (m_updating)
        return;
    setFocus(Qt::OtherFocusReason);
    // Always milliseconds, whatever unit is chosen for the dial and box 2.
    updateDelayTime(kMsecUnit, step);
}

// Converts a step into the parameter's value and writes it. Returns false with nothing written
// when no delay is bound or the conversion refuses the unit or step; the converter reports success
// as 0.
bool OutputPortStrip::updateDelayTime(int unit, int step) {
    IMemAPIxtnd* api = xtnd();
    if (!api || !m_delayNotifier)
        return false;
    int stored = 0;
    if (api->MAPI_delayTimeConvertStepToParam(stored, step, unit) != 0)
        return false;
    // The flag stops widget signals but not showDelay, so the other widgets can still follow the
    // new value while it is being stored.
    FlagScope updating(m_updating);
    // The + and - of the delay boxes take no undo step; the dial's press and a typed delay have
    // taken theirs before they come here.
    const NoUndoStep notUndone;
    m_delayNotifier->setValue(stored);
    return true;
}

void OutputPortStrip::delayTimeSpinBoxTextualValueChanged(const QString&) {
    // Saves the delay parameter itself; the typed text is not needed for that.
    if (m_memAPI && m_delayNotifier)
        m_memAPI->MAPI_save4undo(m_delayNotifier);
}

// ---- delay: memory to widgets ----

void OutputPortStrip::showDelay(int value) {
    // The value is in the parameter's own terms and is converted twice, once to the chosen unit
    // for the dial and box 2 and once to milliseconds for box 1. Each conversion stands alone, so
    // a refused unit still lets box 1 follow.
    IMemAPIxtnd* api = xtnd();
    if (!api)
        return;
    FlagScope updating(m_updating);
    int step = 0;
    // A unit the memory interface refuses leaves those widgets where they are.
    if (api->MAPI_delayTimeConvertParamToStep(step, value, delayUnit()) == 0) {
        m_ui.m_delayTimeDial->setValue(step);
        m_ui.m_delayTimeSpinBox2->setValue(step);
    }
    if (api->MAPI_delayTimeConvertParamToStep(step, value, kMsecUnit) == 0)
        m_ui.m_delayTimeSpinBox1->setValue(step);
}

void OutputPortStrip::delayTimeChanged(int value) {
    showDelay(value);
}

// Switches box 2 and the dial to another unit. The same delay has a different step number in each
// unit, so the range and the value are both worked out again. An unknown unit gives empty label
// and format texts.
void OutputPortStrip::delayUnitChanged(int unit) {
    setUnitText(m_ui.m_unitLabel2, unitText(unit, kUnitLabels));
    m_ui.m_delayTimeSpinBox2->setValueConverter(new DelayTimeValueConverter(m_memAPI, unit));
    m_ui.m_delayTimeSpinBox2->setUnit(unitText(unit, kUnitLabels), unitText(unit, kUnitPlurals));
    // Held to the end of the method, so a value change caused by the new edit format is not stored
    // either.
    FlagScope updating(m_updating);
    if (m_delayNotifier) {
        updateWidgetRange();
        showDelay(m_delayNotifier->getValue());
    }
    m_ui.m_delayTimeSpinBox2->setEditFormat(unitText(unit, kUnitFormats));
}

// The new rate itself is not used: the conversions are asked for again through the memory
// interface, and the limits and steps are refreshed from their answers.
void OutputPortStrip::fsChanged(int) {
    if (!m_delayNotifier)
        return;
    updateWidgetRange();
    showDelay(m_delayNotifier->getValue());
}

// Takes the stored parameter's limits and converts them to steps. They are read for the element,
// parameter and channel the notifier is bound to, so a monitor delay brings its own limits.
void OutputPortStrip::updateWidgetRange() {
    IMemAPIxtnd* api = xtnd();
    if (!api || !m_delayNotifier)
        return;
    FlagScope updating(m_updating);
    const short e = m_delayNotifier->element;
    const short p = m_delayNotifier->param;
    const short c = m_delayNotifier->channel;
    const int minimum = api->MAPI_getIndParamMin(e, p, c, nullptr);
    const int maximum = api->MAPI_getIndParamMax(e, p, c, nullptr);
    int low = 0;
    int high = 0;
    // Both ends must convert before either is applied; otherwise the dial and box 2 keep their old
    // range rather than mix limits of two units.
    if (api->MAPI_delayTimeConvertParamToStep(low, minimum, delayUnit()) == 0 &&
        api->MAPI_delayTimeConvertParamToStep(high, maximum, delayUnit()) == 0) {
        m_ui.m_delayTimeDial->setRange(low, high);
        m_ui.m_delayTimeSpinBox2->setMinValue(low);
        m_ui.m_delayTimeSpinBox2->setMaxValue(high);
    }
    if (api->MAPI_delayTimeConvertParamToStep(low, minimum, kMsecUnit) == 0 &&
        api->MAPI_delayTimeConvertParamToStep(high, maximum, kMsecUnit) == 0) {
        m_ui.m_delayTimeSpinBox1->setMinValue(low);
        m_ui.m_delayTimeSpinBox1->setMaxValue(high);
    }
}

// ---- the dial's press ----

bool OutputPortStrip::eventFilter(QObject* watched, QEvent* event) {
    // Other objects, other events and a strip without a bound delay take the normal path.
    if (watched != m_ui.m_delayTimeDial || event->type() != QEvent::MouseButtonPress || !m_delayNotifier ||
        !m_memAPI)
        return QWidget::eventFilter(watched, event);
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton)
        return QWidget::eventFilter(watched, event);
    // Saved once at the press, before a drag changes the value. The writes during the drag add no
    // undo step, so undoing goes back to the delay from before the press.
    if (m_ui.m_delayTimeDial->isUndoEnable())
        m_memAPI->MAPI_save4undo(m_delayNotifier);
    // A plain press goes on to the dial; with Ctrl held the delay returns to its default instead.
    if (!(press->modifiers() & Qt::ControlModifier))
        return QWidget::eventFilter(watched, event);
    const int fallback = m_memAPI->MAPI_getIndParamDefault(m_delayNotifier->element, m_delayNotifier->param,
                                                           m_delayNotifier->channel, false, nullptr);
    FlagScope updating(m_updating);
    m_delayNotifier->setValue(fallback);
    // Swallows the press, so the dial does not also turn towards the point clicked and replace the
    // default.
    return true;
}
