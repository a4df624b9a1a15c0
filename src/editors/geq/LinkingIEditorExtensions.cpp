#include "LinkingIEditorExtensions.h"

#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QPointer>
#include <QPushButton>

#include <memory>

LinkingIEditorExtensions::LinkingIEditorExtensions(QWidget* parent, const char* name)
    : Linking(parent, name, true,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_address(QStringLiteral("FEkGEQ/kGEQLink")) {}

HRESULT LinkingIEditorExtensions::ppd_save(QVariant*) {
    return kE_FAIL;
}

HRESULT LinkingIEditorExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

HRESULT LinkingIEditorExtensions::EX_postInitialize(IMemAPI* memAPI) {
    m_memAPI = memAPI;
    return kS_OK;
}

HRESULT LinkingIEditorExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}

HRESULT LinkingIEditorExtensions::EX_execute() {
    QPointer<LinkingIEditorExtensions> alive(this);
    if (m_memAPI && NS_Utilities::mainThreadRunning())
        execute();
    if (alive)
        deleteLater();
    return kS_OK;
}

void LinkingIEditorExtensions::execute() {
    IMemAPI* api = m_memAPI;
    const int channels = api->MAPI_getNumChannels(elem::kGEQ, nullptr);
    if (m_channel < 0 || m_channel >= channels)
        return;
    const int b = m_channel & ~1;
    if (b + 1 >= channels)
        return;
    const QString first = QStringLiteral("GEQ%1").arg(b + 1);
    const QString second = QStringLiteral("GEQ%1").arg(b + 2);
    left2right_button->setText(left2right_button->text().arg(first, second));
    right2left_button->setText(right2left_button->text().arg(first, second));

    // Not children of the dialog: they write after it closed, and go with this call.
    std::unique_ptr<CSimpleNotifier> links[2];
    for (int i = 0; i < 2; ++i) {
        links[i] = std::make_unique<CSimpleNotifier>();
        links[i]->setNamedAddress(m_address);
        api->MAPI_assignServerChannel(links[i].get(), b + i);
    }
    QPointer<LinkingIEditorExtensions> alive(this);
    const int linked = links[0]->getValue();
    if (linked != 0 && linked != CSimpleNotifier::kUnsetValue) {
        const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
            QMessageBox::Question, parentWidget(), tr("CONFIRMATION"),
            QStringLiteral("Break Link? (%1-%2)").arg(first, second), QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No, QMessageBox::No);
        if (alive && answer == QMessageBox::Yes) {
            links[0]->setValue(0);
            links[1]->setValue(0);
        }
        return;
    }
    const int result = PlatformUi::current().runDialog(this);
    if (!alive || result == kNothing)
        return;
    api->MAPI_flushUndoBuffers();
    switch (result) {
    case kLeftToRight:
        links[0]->setValue(b + 1);
        links[1]->setValue(b + 1);
        break;
    case kRightToLeft:
        links[1]->setValue(b + 2);
        links[0]->setValue(b + 2);
        break;
    case kResetBoth: {
        const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
        auto write = [api, flags](short element, short param, int channel, int value) {
            api->MAPI_setIndParam(element, param, static_cast<short>(channel), value, flags,
                                  IMemAPI::ePostToConsole);
        };
        write(elem::kGEQ, param::kGEQ::kGEQFlatL, b, 1);
        write(elem::kGEQ, param::kGEQ::kGEQFlatL, b + 1, 1);
        write(elem::kGEQ, param::kGEQ::kGEQOnL, b, 0);
        write(elem::kGEQ, param::kGEQ::kGEQOnL, b + 1, 0);
        write(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 2 * b, 0);
        write(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign, 2 * b + 2, 0);
        links[0]->setValue(b + 1);
        links[1]->setValue(b + 1);
        break;
    }
    default:
        break;
    }
}
