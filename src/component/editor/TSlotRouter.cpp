/*
 * Turns a menu trigger, which carries no editor data, into a signal with the stored sub-id,
 * descriptor and current modifier keys.
 */
#include "TSlotRouter.h"

#include "Utilities.h"

TSlotRouter::TSlotRouter(TAddOnDescriptor* descriptor, int subId, QObject* parent)
    : QObject(parent), m_descriptor(descriptor), m_subId(subId) {}

void TSlotRouter::menuActionRouter() {
    emit trigger_editor_helper(static_cast<quint32>(m_subId), m_descriptor,
                               static_cast<quint32>(NS_Utilities::modifierState()));
}
