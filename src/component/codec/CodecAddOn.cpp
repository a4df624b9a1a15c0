/*
 * Answers two identifiers with a newly made object: the codec itself, or a TCodecService built
 * around a new codec.
 */
#include "CodecAddOn.h"

#include "KCodec.h"
#include "KGuidConversion.h"
#include "TCodecService.h"

#include <new>

const K_GUID CodecAddOn::guid(0xA058913C, 0xD9D0, 0x499E, 0xB2, 0xED, 0xF4, 0x92, 0xB6, 0xD3, 0xAA, 0x85);

CodecAddOn::CodecAddOn(IUnknown* outer) : CAddOnBase(outer) {}

HRESULT CodecAddOn::Init_CodecAddOn() {
    return kS_OK;
}

HRESULT CodecAddOn::GP_selectSubId(QWidget*, int) {
    return kE_NOTIMPL;
}

// Each pointer is cast to its interface type before it becomes void*, so the caller must cast it
// back to exactly that type: IBlockCodec for the service identifier, KICodec for the codec's guid.
void* CodecAddOn::GP_queryInterface(const QUuid& identifier) {
    // The synchronisation's view of the codec.
    if (identifier == QUuid(QString::fromLatin1(IBlockCodec::kServiceId)))
        if (KICodec* codec = Default_Codec_Factory(nullptr))
            return static_cast<void*>(static_cast<IBlockCodec*>(new (std::nothrow) TCodecService(codec)));
    if (identifier != toQUuid(KICodec::guid))
        return nullptr;
    return static_cast<void*>(Default_Codec_Factory(nullptr));
}

IGenericEditorPluginInterface* NS_CodecAddOn::K_ADD_ON_FACTORY_IDENTIFIER() {
    return new (std::nothrow) CodecAddOn;
}
