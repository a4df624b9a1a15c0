#include "DCAIEditorExtensions.h"

#include "CAddOnBase.h"
#include "CGrid.h"
#include "CNameEditor.h"
#include "CSimpleNotifier.h"
#include "GroupGridTools.h"
#include "IMemAPI.h"
#include "TNameObserver.h"

namespace {

constexpr int kDcaNameCharacters = 8;
constexpr int kDcaNameWords = 2;

QWidget* firstDcaPage(QWidget* window) {
    if (auto* page = qobject_cast<DCA_Group_Assign*>(window))
        return page;
    return window ? window->findChild<DCA_Group_Assign*>() : nullptr;
}

} // namespace

DCAIEditorExtensions::DCAIEditorExtensions(CAddOnBase* addOn, QWidget* parent, const char* name,
                                           Qt::WidgetAttribute attribute)
    : DCA_Group_Assign(parent, name, attribute), m_addOn(addOn) {}

DCAIEditorExtensions::~DCAIEditorExtensions() {
    // The grid goes with the page; its filter must not reach a half-destroyed page.
    dcag_in_cGrid->removeEventFilter(this);
}

HRESULT DCAIEditorExtensions::ppd_save(QVariant*) {
    return kE_NOTIMPL;
}

HRESULT DCAIEditorExtensions::ppd_load(const QVariant*) {
    return kE_NOTIMPL;
}

HRESULT DCAIEditorExtensions::EX_execute() {
    return kE_NOTIMPL;
}

HRESULT DCAIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (!module || !m_addOn)
        return kE_FAIL;
    *module = m_addOn;
    return kS_OK;
}

HRESULT DCAIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    if (!memAPI || memAPI == m_memAPI)
        return kS_OK;
    const bool first = m_memAPI == nullptr;
    m_memAPI = memAPI;
    if (!first) {
        // A later interface takes over the bindings the first one made.
        memAPI->MAPI_assignServer(this, 0);
        return kS_OK;
    }
    for (int dca = 0; dca < NSGroupGrid::kRows; ++dca) {
        CNameEditor* editor = dcag_in_name[dca];
        editor->setMaxLength(kDcaNameCharacters);
        TNameObserver::CreateAndConnect(editor, QStringLiteral("0%1kDCAName/kNameShort1").arg(dca), true,
                                        kDcaNameWords, false);
    }
    memAPI->MAPI_assignServer(this, 0);
    for (int channel = 0; channel < NSGroupGrid::kInputColumns; ++channel)
        for (int dca = 1; dca <= NSGroupGrid::kRows; ++dca) {
            CSimpleNotifier::Create(*memAPI, this, QStringLiteral("FEkInputDCA/kDCAAssign%1").arg(dca),
                                    channel, SLOT(updateDcaInputGrid(int)));
            ++m_notifiers;
        }
    // Asked once: a later change of model reopens the windows.
    if (!m_modelChecked) {
        m_modelChecked = true;
        IMemAPIxtnd* extended = memAPI->MAPI_xtndInterface(nullptr);
        m_on32 = extended && !extended->MAPI_is48Model(nullptr);
        if (m_on32)
            dcag_in_cGrid->setDisabledRects(QString::fromLatin1(NSGroupGrid::kDisabledOn32));
    }
    dcag_in_cGrid->installEventFilter(this);
    return kS_OK;
}

bool DCAIEditorExtensions::eventFilter(QObject* watched, QEvent* event) {
    NSGroupGrid::handOverFocus(watched, event, dcag_in_cGrid, m_addOn ? m_addOn->clientServices() : nullptr,
                               this, &firstDcaPage);
    int column = 0;
    int row = 0;
    // Back from outside the grid: the cursors and the name light up again even on the same cell.
    if (highlightedRow() < 0 && NSGroupGrid::cellOfPointerMove(watched, event, dcag_in_cGrid, &column, &row))
        cursorMoved(column, row);
    return DCA_Group_Assign::eventFilter(watched, event);
}
