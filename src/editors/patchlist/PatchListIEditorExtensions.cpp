/*
 * Builds the patch list page for the connected console and keeps its rows in step with the
 * console's memory. EX_postInitialize drives the first setup: createPatchList has two patchLayout
 * objects make the rows, whose signals fill m_inRows and m_outRows, then bindRows and
 * postInitialize attach names, confirmations, searches and fonts. These steps find widgets by list
 * index and object name, so they need the filled lists. Afterwards notifiers take over: a pair
 * mode change rewrites the input labels, and an output port change queues a refresh of the output
 * pop-ups.
 */
#include "PatchListIEditorExtensions.h"

#include "CAddOnBase.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "CSimpleNotifier.h"
#include "FittedFont.h"
#include "InputPatchConfirmations.h"
#include "MemIds.h"
#include "OutputPatchConfirmations.h"
#include "PatchCommonFunctions.h"
#include "PixmapUtilities.h"
#include "Utilities.h"
#include "patchLayout.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPalette>

namespace {

const char* const kListPairModeAddress = "00kSetupPairMode/kPairMode";
const QPoint kRowGroupOrigin(8, 11);
constexpr int kListColumnGap = 4;
constexpr int kListRowGap = 2;
// The output group keeps room below its last row.
constexpr int kOutputGroupExtra = 30;
constexpr int kStageBoxModel = 2;
// Pop-up choices: on the 32-channel model the input ports 33 to 48 do not exist; the output pop-ups
// list 32 OMNI outputs (17 to 32 only on the stage-box model) and the 16 rack inputs 81 to 96,
// which the monitor buses cannot feed.
constexpr int kFirstMissingInput32 = 33;
constexpr int kLastMissingInput32 = 48;
constexpr int kFirstExtraOmni = 17;
constexpr int kLastExtraOmni = 32;
constexpr int kFirstRackChoice = 81;
constexpr int kLastRackChoice = 96;
constexpr int kOmniOutputs = 16;
constexpr int kOmniOutputsStageBox = 32;
constexpr int kSlotOutputsPerSlot = 16;
constexpr int kSlots = 3;
constexpr int kRackInputsPerRack = 2;
constexpr int kRacks = 8;
constexpr int kTwoTrackOutputs = 2;

// Room a pop-up leaves its text beside its mark.
const QSize kPopupTextMargin(4, 0);
const QSize kLabelTextMargin(2, 0);

// The widest of the texts in the font.
QString widestText(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    QString widest;
    for (const QString& text : texts)
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    return widest;
}

// One font for all the widgets, in which the widest of the texts fits each of them.
template <class W> void fitAll(const QList<W*>& widgets, const QStringList& texts, const QSize& margin) {
    if (widgets.isEmpty())
        return;
    // The first widget stands for all: its font is the starting point and its size less the margin
    // is the room, so the widgets of one call must be equally large and none may be null.
    const QFont base = widgets.first()->font();
    const QFont fitted = FittedFont::fit(base, widestText(base, texts), widgets.first()->size() - margin);
    for (W* widget : widgets)
        widget->setFont(fitted);
}

// Finds a widget of a row by type and object name, so the names set in patchLayout must match
// those asked for here. QList::value gives null for an index outside the list, so a missing row
// and a missing child both come back as null.
template <class T> T* rowChild(const QList<QWidget*>& rows, int row, const char* name) {
    QWidget* frame = rows.value(row);
    return frame ? frame->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

PatchListIEditorExtensions::PatchListIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                                       Qt::WidgetAttribute attribute)
    : PatchList(parent, name), m_addOn(addOn) {
    setAttribute(attribute);
}

HRESULT PatchListIEditorExtensions::ppd_save(QVariant*) {
    return kS_OK;
}

HRESULT PatchListIEditorExtensions::ppd_load(const QVariant*) {
    return kS_OK;
}

HRESULT PatchListIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

// Without an add-on the target is still written, with null, and the result is a failure.
HRESULT PatchListIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module)
        return kE_FAIL;
    *module = m_addOn;
    return m_addOn ? kS_OK : kE_FAIL;
}

CPopup* PatchListIEditorExtensions::inputPopup(int row) const {
    return rowChild<CPopup>(m_inRows, row, "busPopup");
}

CPopup* PatchListIEditorExtensions::outputPopup(int row) const {
    return rowChild<CPopup>(m_outRows, row, "busPopupOut");
}

CSearchablePopup* PatchListIEditorExtensions::outputSearch(int row) const {
    return rowChild<CSearchablePopup>(m_outRows, row, "searchablePopup");
}

// Rows are kept in order of arrival. The other methods use the list index as the row number less
// one, so index 0 has to be row 1.
void PatchListIEditorExtensions::inWidgetCreated(QWidget* row) {
    if (row)
        m_inRows.append(row);
}

void PatchListIEditorExtensions::outWidgetCreated(QWidget* row) {
    if (row)
        m_outRows.append(row);
}

// Tells a first call from a later one by m_inGroup, which createPatchList fills. A null interface
// is ignored and the one in use is kept.
HRESULT PatchListIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    const bool built = m_inGroup != nullptr;
    // Stored before createPatchList, which reads the model from it and passes it to both layouts.
    m_memAPI = memAPI;
    if (built) {
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    createPatchList();
    bindRows();
    // The input rows are built without label text; handle_VerticalChange writes it, so this
    // notifier comes after the rows exist.
    CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(kListPairModeAddress), 0,
                            SLOT(handle_VerticalChange(int)));
    memAPI->MAPI_assignServer(this, 0);
    postInitialize();
    return kS_OK;
}

// Reads the model and builds both groups. Without the extended interface both model flags are
// false, which gives the 48-channel layout without the extra OMNI outputs.
void PatchListIEditorExtensions::createPatchList() {
    m_model32 = patchLayout::is32ChannelModel(m_memAPI);
    IMemAPIxtnd* extended = m_memAPI ? m_memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    m_stageBox = extended && extended->MAPI_getModelType(nullptr) == kStageBoxModel;

    QPalette inputPalette = inputFrame->palette();
    inputPalette.setBrush(
        QPalette::All, inputFrame->backgroundRole(),
        QBrush(NS_Utilities::loadPixmap(m_model32 ? QStringLiteral(":/img/k9rx_pach_bak_input_list_32.png")
                                                  : QStringLiteral(":/img/k9rx_ptch_bak_input.png"))));
    inputFrame->setPalette(inputPalette);
    inputFrame->setAutoFillBackground(true);

    auto* inputs = new patchLayout(this, m_memAPI);
    // Connected before createGroup, because the rows are announced while it runs; connected later,
    // m_inRows would stay empty.
    connect(inputs, &patchLayout::inPatchCreated, this, &PatchListIEditorExtensions::inWidgetCreated);
    m_inGroup = inputs->createGroup(
        inputFrame, kRowGroupOrigin, 0, m_model32 ? patchLayout::kInputRows32 : patchLayout::kInputRows48,
        patchLayout::kInputRowsPerColumn, kListColumnGap, kListRowGap, false, QPoint(0, 0));

    auto* outputs = new patchLayout(this, m_memAPI);
    connect(outputs, &patchLayout::outPatchCreated, this, &PatchListIEditorExtensions::outWidgetCreated);
    m_outGroup = outputs->createGroup(outputFrame, kRowGroupOrigin, patchLayout::kOutputKind,
                                      patchLayout::kOutputRows, patchLayout::kOutputRowsPerColumn,
                                      kListColumnGap, kListRowGap, false, QPoint(0, 0));
    m_outGroup->resize(m_outGroup->width(), m_outGroup->height() + kOutputGroupExtra);

    // Done before postInitialize, since fitTexts starts from the fonts that the widgets have by
    // then.
    NS_Utilities::changeFontPointSize(inputFrame);
    NS_Utilities::changeFontPointSize(outputFrame);
    m_inGroup->show();
    m_outGroup->show();
}

// Binds each row's name editor to a name number counted up from the list index and puts a
// confirmation in front of input patch changes. The output pop-ups get theirs in postInitialize,
// because it needs the row's search.
void PatchListIEditorExtensions::bindRows() {
    for (int i = 0; i < m_inRows.size(); ++i) {
        NSPatchCommon::name_edit_helper(rowChild<CNameEditor>(m_inRows, i, "nameEditor"),
                                        NSPatchCommon::kFirstInputNameNumber + i, m_memAPI);
        if (CPopup* popup = inputPopup(i))
            popup->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(m_memAPI, this, popup));
    }
    for (int i = 0; i < m_outRows.size(); ++i) {
        const int number = NSPatchCommon::kFirstMixNameNumber + i;
        CNameEditor* editor = rowChild<CNameEditor>(m_outRows, i, "chNameOut");
        if (!editor)
            continue;
        if (number > NSPatchCommon::kLastBusNameNumber)
            editor->setReadOnly(true);
        else
            NSPatchCommon::name_edit_helper(editor, number, m_memAPI);
    }
}

// Completes the rows that createPatchList has collected. Each run appends search rules and removes
// menu ranges again, so it belongs in the first setup only.
void PatchListIEditorExtensions::postInitialize() {
    if (!m_memAPI)
        return;
    if (m_model32)
        for (int i = 0; i < m_inRows.size(); ++i)
            if (CPopup* popup = inputPopup(i))
                popup->removeMenuRange(kFirstMissingInput32, kLastMissingInput32);
    for (int j = 0; j < m_outRows.size(); ++j) {
        CSearchablePopup* search = outputSearch(j);
        CPopup* popup = outputPopup(j);
        if (!search || !popup)
            continue;
        const int row = j + 1;
        // With the offset of -55 the first bus, channel 56, matches ports that hold 1, and the
        // thirtieth, channel 85, matches ports that hold 30.
        const int channel = kBusChannelBase + j;
        // Given before the rules, so that it makes no watchers of its own: the page watches each
        // port once for all 30 buses (watchOutputPorts).
        search->connectMemAPI(m_memAPI);
        search->setChannel(channel);
        search->appendSearchRule(elem::kPatchOutOmniOutSrc, 0, 1,
                                 m_stageBox ? kOmniOutputsStageBox : kOmniOutputs,
                                 QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), kBusValueOffset);
        search->appendSearchRule(elem::kPatchOutSlotOutSrc, 0, kSlotOutputsPerSlot, kSlots,
                                 QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), kBusValueOffset);
        if (row <= patchLayout::kLastNamedOutputRow)
            search->appendSearchRule(elem::kPatchOutRackSrc, 0, kRackInputsPerRack, kRacks,
                                     QStringLiteral("kPatchOutRackSrc/kRackIn%1"), kBusValueOffset);
        search->appendSearchRule(elem::kPatchOutD2trSrc, 0, 1, kTwoTrackOutputs,
                                 QStringLiteral("kPatchOutD2trSrc/kD2trOut"), kBusValueOffset);
        // The rack choices go first, while the choices still have their own numbers.
        if (row > patchLayout::kLastNamedOutputRow)
            popup->removeMenuRange(kFirstRackChoice, kLastRackChoice);
        // Removing 17 to 32 first would have moved the rack choices from 81 to 96 down to 65 to
        // 80.
        if (!m_stageBox)
            popup->removeMenuRange(kFirstExtraOmni, kLastExtraOmni);
        popup->setUserConfirmAction(
            new NSPatchCommon::MultiSelectionOutPatchIConfirmUserAction(m_memAPI, this, search));
        // The first display waits until the rules and the menu choices are complete.
        search->syncPopup(channel);
    }
    watchOutputPorts();
    fitTexts();
}

// Takes the ports from the rules of the first row, which also has the rack rule that the monitor
// rows lack. Those rules must be appended by then. Does nothing without a first row or when
// watchers already exist.
void PatchListIEditorExtensions::watchOutputPorts() {
    CSearchablePopup* widest = outputSearch(0);
    if (!widest || !m_watchers.isEmpty())
        return;
    // A recall changes up to 66 ports: the pop-ups are shown again once per burst, not once per
    // change and bus.
    for (const CSearchablePopup::searchCriteria& rule : widest->rules())
        for (int c = rule.firstChannel; c < rule.channelEnd; ++c)
            for (int k = 1; k <= rule.paramCount; ++k) {
                QString name = rule.address;
                if (name.contains(QLatin1String("%1")))
                    name = name.arg(k);
                // The address starts with the channel as two upper-case hexadecimal digits, so
                // channel 10 gives the prefix 0A. Only the prefix is raised; the name keeps its
                // case.
                const QString address = QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')).toUpper() + name;
                m_watchers << CSimpleNotifier::Create(*m_memAPI, this, address, c,
                                                      SLOT(scheduleOutputSync()));
            }
}

void PatchListIEditorExtensions::scheduleOutputSync() {
    if (m_outputSyncPending)
        return;
    m_outputSyncPending = true;
    // Queued, so the refresh runs from the event loop rather than inside the notification; Qt
    // drops the call if the page is destroyed first.
    QMetaObject::invokeMethod(this, &PatchListIEditorExtensions::syncOutputPopups, Qt::QueuedConnection);
}

void PatchListIEditorExtensions::syncOutputPopups() {
    // Cleared before the loop, so that a port change arriving during it queues another refresh
    // instead of being lost.
    m_outputSyncPending = false;
    for (int j = 0; j < m_outRows.size(); ++j)
        if (CSearchablePopup* search = outputSearch(j))
            search->syncPopup(search->currentChannel());
}

// Sets one font per group of like widgets. The input labels are left to handle_VerticalChange,
// because their text changes with the pair mode.
void PatchListIEditorExtensions::fitTexts() {
    QList<CPopup*> inputPopups;
    for (int i = 0; i < m_inRows.size(); ++i)
        if (CPopup* popup = inputPopup(i))
            inputPopups << popup;
    if (!inputPopups.isEmpty())
        fitAll(inputPopups, inputPopups.first()->labels().split(QLatin1Char(';')), kPopupTextMargin);
    QList<CPopup*> outputPopups;
    QList<CLabelDisplay*> outputLabels;
    QStringList outputTexts;
    for (int j = 0; j < m_outRows.size(); ++j) {
        if (CPopup* popup = outputPopup(j))
            outputPopups << popup;
        if (CLabelDisplay* label = rowChild<CLabelDisplay>(m_outRows, j, "chDisplayOut")) {
            outputLabels << label;
            outputTexts << label->text();
        }
    }
    // The first row keeps the rack choices, so its list also covers the shorter lists of the
    // monitor rows.
    if (!outputPopups.isEmpty())
        fitAll(outputPopups, outputPopups.first()->labels().split(QLatin1Char(';')), kPopupTextMargin);
    fitAll(outputLabels, outputTexts, kLabelTextMargin);
    // Names hold up to eight characters.
    QList<CNameEditor*> editors;
    for (int i = 0; i < m_inRows.size(); ++i)
        editors << rowChild<CNameEditor>(m_inRows, i, "nameEditor");
    for (int j = 0; j < m_outRows.size(); ++j)
        editors << rowChild<CNameEditor>(m_outRows, j, "chNameOut");
    // Needed because fitAll uses its entries without a null check, and rowChild gives null for a
    // row that has no editor.
    editors.removeAll(nullptr);
    fitAll(editors, {QString(NSPatchCommon::kPatchNameCharacters, QLatin1Char('8'))}, kLabelTextMargin);
}

// Rewrites the input labels for the pair mode, where any non-zero value counts as paired, and then
// fits them anew in one common font.
void PatchListIEditorExtensions::handle_VerticalChange(int pairMode) {
    QList<CLabelDisplay*> labels;
    QStringList texts;
    for (int i = 0; i < m_inRows.size(); ++i) {
        CLabelDisplay* label = rowChild<CLabelDisplay>(m_inRows, i, "chDisplay");
        if (!label)
            continue;
        // From the font of the form each time, so that shorter labels grow again.
        label->setFont(m_inRows.at(i)->font());
        label->setText(
            NSPatchCommon::setChannelLabel(m_memAPI, true, static_cast<signed char>(i + 1), pairMode != 0));
        labels << label;
        texts << label->text();
    }
    fitAll(labels, texts, kLabelTextMargin);
    for (CLabelDisplay* label : labels)
        label->update();
}
