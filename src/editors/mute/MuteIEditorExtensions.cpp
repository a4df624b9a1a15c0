#include "MuteIEditorExtensions.h"

#include "CAddOnBase.h"
#include "CCursorLabel.h"
#include "CGrid.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "GroupGridTools.h"
#include "IMemAPI.h"

namespace {

struct MuteBusRun {
    const char* address;
    int channels;
};
// The output grid's runs of columns, in order.
constexpr MuteBusRun kMuteBusRuns[] = {{"FEkMixGroup/kMuteAssign%1", 16},
                                       {"FEkMatrixGroup/kMuteAssign%1", 8},
                                       {"FEkStereoGroup/kMuteAssign%1", 3}};

QWidget* firstMutePage(QWidget* window) {
    if (auto* page = qobject_cast<MUTE_Group_Assign*>(window))
        return page;
    return window ? window->findChild<MUTE_Group_Assign*>() : nullptr;
}

} // namespace

MuteIEditorExtensions::MuteIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                             Qt::WidgetAttribute attribute)
    : MUTE_Group_Assign(parent, name, attribute), m_addOn(addOn) {}

MuteIEditorExtensions::~MuteIEditorExtensions() {
    // The grids go with the page; their filter must not reach a half-destroyed page.
    mutg_in_cGrid->removeEventFilter(this);
    mutg_out_cGrid->removeEventFilter(this);
}

HRESULT MuteIEditorExtensions::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT MuteIEditorExtensions::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT MuteIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT MuteIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}

HRESULT MuteIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    const bool first = m_memAPI == nullptr;
    m_memAPI = memAPI;
    memAPI->MAPI_assignServer(this, 0);
    if (!first)
        return kS_OK;
    for (int group = 1; group <= NSGroupGrid::kRows; ++group) {
        for (int channel = 0; channel < NSGroupGrid::kInputColumns; ++channel) {
            CSimpleNotifier::Create(*memAPI, this, QStringLiteral("FEkInputMute/kMuteAssign%1").arg(group),
                                    channel, SLOT(updateMuteInputGrid(int)));
            ++m_notifiers;
        }
        for (const MuteBusRun& run : kMuteBusRuns)
            for (int channel = 0; channel < run.channels; ++channel) {
                CSimpleNotifier::Create(*memAPI, this, QString::fromLatin1(run.address).arg(group), channel,
                                        SLOT(updateMuteOutputGrid(int)));
                ++m_notifiers;
            }
    }
    // Asked once: a later change of model reopens the windows.
    if (!m_modelChecked) {
        m_modelChecked = true;
        IMemAPIxtnd* extended = memAPI->MAPI_xtndInterface(nullptr);
        m_on32 = extended && !extended->MAPI_is48Model(nullptr);
        if (m_on32) {
            mutg_in_cGrid->setDisabledRects(QString::fromLatin1(NSGroupGrid::kDisabledOn32));
            for (int i = NSGroupGrid::kDisabledOn32First;
                 i < NSGroupGrid::kDisabledOn32First + NSGroupGrid::kDisabledOn32Count; ++i)
                mutg_in_safe[i]->setEnabled(false);
        }
    }
    mutg_in_cGrid->installEventFilter(this);
    mutg_out_cGrid->installEventFilter(this);
    return kS_OK;
}

bool MuteIEditorExtensions::eventFilter(QObject* watched, QEvent* event) {
    IClientServices* services = m_addOn ? m_addOn->clientServices() : nullptr;
    CGrid* grid = watched == mutg_out_cGrid ? mutg_out_cGrid : mutg_in_cGrid;
    NSGroupGrid::handOverFocus(watched, event, grid, services, this, &firstMutePage);
    int column = 0;
    int row = 0;
    // Back from outside a grid: its cursors show again even on the same cell.
    if (NSGroupGrid::cellOfPointerMove(watched, event, grid, &column, &row)) {
        if (grid == mutg_in_cGrid && inputChannelCursor()->cursor() < 0)
            inCursorMoved(column, row);
        else if (grid == mutg_out_cGrid && outputChannelCursor()->cursor() < 0)
            outCursorMoved(column, row);
    }
    return MUTE_Group_Assign::eventFilter(watched, event);
}
