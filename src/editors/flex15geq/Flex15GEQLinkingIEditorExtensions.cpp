#include "Flex15GEQLinkingIEditorExtensions.h"

#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QPointer>
#include <QPushButton>

Flex15GEQLinkingIEditorExtensions::Flex15GEQLinkingIEditorExtensions(QWidget* parent, const char* name)
    : Linking(parent, name, true,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_address(QStringLiteral("FEkGEQ/kGEQLRLink")) {
    setupForm(QStringLiteral("flex15Linking"), QStringLiteral("GEQ LINK"), QStringLiteral("A -> B"),
              QStringLiteral("B -> A"));
    setObjectName(name ? QString::fromLatin1(name) : QString());
}

HRESULT Flex15GEQLinkingIEditorExtensions::ppd_save(QVariant*) {
    return kE_FAIL;
}

HRESULT Flex15GEQLinkingIEditorExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

HRESULT Flex15GEQLinkingIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    m_memAPI = memAPI;
    return kS_OK;
}

HRESULT Flex15GEQLinkingIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}

HRESULT Flex15GEQLinkingIEditorExtensions::EX_execute() {
    QPointer<Flex15GEQLinkingIEditorExtensions> alive(this);
    if (m_memAPI && NS_Utilities::mainThreadRunning())
        execute();
    if (alive)
        deleteLater();
    return kS_OK;
}

void Flex15GEQLinkingIEditorExtensions::execute() {
    IMemAPI* api = m_memAPI;
    const int r = m_channel;
    if (r < 0 || r >= api->MAPI_getNumChannels(elem::kGEQ, nullptr))
        return;
    CSimpleNotifier link;
    link.setNamedAddress(m_address);
    api->MAPI_assignServerChannel(&link, r);
    QPointer<Flex15GEQLinkingIEditorExtensions> alive(this);
    const int linked = link.getValue();
    if (linked != 0 && linked != CSimpleNotifier::kUnsetValue) {
        const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
            QMessageBox::Question, parentWidget(), tr("CONFIRMATION"), QStringLiteral("Break Link? (A-B)"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
        if (alive && answer == QMessageBox::Yes)
            link.setValue(0);
        return;
    }
    // The engine keeps the side link as one bit: "B -> A" only where the parameter takes 2.
    const bool bToA = api->MAPI_getIndParamMax(elem::kGEQ, param::kGEQ::kGEQLRLink, static_cast<short>(r),
                                               nullptr) >= kRightToLeft;
    right2left_button->setEnabled(bToA);
    const int result = PlatformUi::current().runDialog(this);
    if (!alive || result == kNothing || (result == kRightToLeft && !bToA))
        return;
    api->MAPI_flushUndoBuffers();
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    auto write = [api, flags](short element, short param, int channel, int value) {
        api->MAPI_setIndParam(element, param, static_cast<short>(channel), value, flags,
                              IMemAPI::ePostToConsole);
    };
    switch (result) {
    case kLeftToRight:
        link.setValue(1);
        break;
    case kRightToLeft:
        link.setValue(2);
        break;
    case kResetBoth:
        write(elem::kGEQ, param::kGEQ::kGEQFlatL, r, 1);
        write(elem::kGEQ, param::kGEQ::kGEQFlatR, r, 1);
        write(elem::kGEQ, param::kGEQ::kGEQOnL, r, 0);
        write(elem::kGEQ, param::kGEQ::kGEQOnR, r, 0);
        write(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 2 * r, 0);
        write(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 2 * r + 1, 0);
        link.setValue(1);
        break;
    default:
        break;
    }
}
