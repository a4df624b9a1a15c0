/*
 * Runs a link dialog once for the rack in "channel". The caller sets the properties, hands over
 * the memory interface through EX_postInitialize and then calls EX_execute, which gets the plan
 * from the derived dialog, asks the user and writes the answer through temporary notifiers. A link
 * that is already set leads to the break question instead of the dialog.
 */
#include "GEQLinkingExtensions.h"

#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MainThread.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QPointer>
#include <QPushButton>

#include <memory>
#include <vector>

GEQLinkingExtensions::GEQLinkingExtensions(QWidget* parent, const char* name, const QString& address)
    : Linking(parent, name, true,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_address(address) {}

HRESULT GEQLinkingExtensions::ppd_save(QVariant*) {
    // The dialog has no state to store or restore, so both calls report failure.
    return kE_FAIL;
}

HRESULT GEQLinkingExtensions::ppd_load(const QVariant*) {
    return kE_FAIL;
}

HRESULT GEQLinkingExtensions::EX_postInitialize(IMemAPI* memAPI) {
    m_memAPI = memAPI;
    return kS_OK;
}

HRESULT GEQLinkingExtensions::EX_module(IGenericEditorPluginInterface** module) {
    if (module)
        *module = nullptr;
    return kE_FAIL;
}

HRESULT GEQLinkingExtensions::EX_execute() {
    // The question and the dialog run their own event loops, in which this object may be deleted;
    // the guarded pointer turns null then and prevents a second deletion.
    QPointer<GEQLinkingExtensions> alive(this);
    if (m_memAPI && NS_Utilities::mainThreadRunning())
        execute();
    if (alive)
        deleteLater();
    return kS_OK;
}

void GEQLinkingExtensions::execute() {
    IMemAPI* api = m_memAPI;
    const int racks = api->MAPI_getNumChannels(elem::kGEQ, nullptr);
    LinkPlan plan{};
    // A rack out of range or without a plan ends the run silently, and EX_execute still deletes
    // the dialog.
    if (m_channel < 0 || m_channel >= racks || !planFor(m_channel, racks, &plan))
        return;
    if (plan.namesOnButtons) {
        left2right_button->setText(left2right_button->text().arg(plan.names[0], plan.names[1]));
        right2left_button->setText(right2left_button->text().arg(plan.names[0], plan.names[1]));
    }

    // Not children of the dialog: they write after it closed, and go with this call.
    std::vector<std::unique_ptr<CSimpleNotifier>> links;
    // planFor must supply at least one rack when it returns true, because links.front() is used
    // below without a test for empty.
    for (int r : plan.linkRacks) {
        links.push_back(std::make_unique<CSimpleNotifier>());
        links.back()->setNamedAddress(m_address);
        api->MAPI_assignServerChannel(links.back().get(), r);
    }
    // The source's link is written first.
    auto writeLinks = [&links](int value, bool sourceFirst) {
        if (sourceFirst)
            for (auto it = links.begin(); it != links.end(); ++it)
                (*it)->setValue(value);
        else
            for (auto it = links.rbegin(); it != links.rend(); ++it)
                (*it)->setValue(value);
    };
    QPointer<GEQLinkingExtensions> alive(this);
    const int linked = links.front()->getValue();
    // An unset value counts as not linked and goes on to the dialog.
    if (linked != 0 && linked != CSimpleNotifier::kUnsetValue) {
        const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
            QMessageBox::Question, parentWidget(), tr("CONFIRMATION"),
            QStringLiteral("Break Link? (%1-%2)").arg(plan.names[0], plan.names[1]),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
        if (alive && answer == QMessageBox::Yes)
            writeLinks(0, true);
        return;
    }
    // "B -> A" only where the link parameter takes the value that writes it.
    CSimpleNotifier& leading = *links.front();
    // With source values 1 and 2 and a maximum of 1, the test 1 >= 2 fails and the button is
    // disabled.
    const bool rightToLeft = api->MAPI_getIndParamMax(leading.element, leading.param, leading.channel,
                                                      nullptr) >= plan.sourceValues[1];
    right2left_button->setEnabled(rightToLeft);
    const int result = PlatformUi::current().runDialog(this);
    if (!alive || result == kNothing || (result == kRightToLeft && !rightToLeft))
        return;
    // Comes before the first write, so that a cancelled dialog leaves the undo buffers as they
    // were.
    api->MAPI_flushUndoBuffers();
    switch (result) {
    case kLeftToRight:
        writeLinks(plan.sourceValues[0], true);
        break;
    case kRightToLeft:
        writeLinks(plan.sourceValues[1], false);
        break;
    case kResetBoth:
        // The sides are reset while the link is not yet written; linking follows with the first
        // side as source.
        resetBoth(*api, plan);
        writeLinks(plan.sourceValues[0], true);
        break;
    default:
        break;
    }
}

void GEQLinkingExtensions::resetBoth(IMemAPI& api, const LinkPlan& plan) {
    const unsigned flags = api.MAPI_dirtyAllFlags(nullptr);
    auto write = [&api, flags](short element, short param, int channel, int value) {
        api.MAPI_setIndParam(element, param, static_cast<short>(channel), value, flags,
                             IMemAPI::ePostToConsole);
    };
    // Flat and off, then the fader assignment of each side, in the sides' order.
    for (const LinkedSide& s : plan.sides)
        write(elem::kGEQ, s.side == 0 ? param::kGEQ::kGEQFlatL : param::kGEQ::kGEQFlatR, s.rack, 1);
    for (const LinkedSide& s : plan.sides)
        write(elem::kGEQ, s.side == 0 ? param::kGEQ::kGEQOnL : param::kGEQ::kGEQOnR, s.rack, 0);
    // This element has two channels per rack: side 1 of rack 3 is channel 2 * 3 + 1 = 7.
    for (const LinkedSide& s : plan.sides)
        write(elem::kBackupKeySelectGEQ, param::kBackupKeySelectGEQ::kKeySelectGEQFaderAssign,
              2 * s.rack + s.side, 0);
}
