/*
 * Supplies the interface's identifier in two forms; the QUuid is converted from the K_GUID, so
 * both agree.
 */
#include "IGenericEditorPluginInterface.h"

#include "KGuidConversion.h"

const K_GUID& IGenericEditorPluginInterface::iid() {
    static const K_GUID id(0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75, 0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6A);
    return id;
}

QUuid IGenericEditorPluginInterface::uuid() {
    return toQUuid(iid());
}
