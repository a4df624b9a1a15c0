// The add-on that hands out the codec: it has no editors and answers only GP_queryInterface for the
// codec interface, with a new codec for every request.
#pragma once

#include "CAddOnBase.h"

class CodecAddOn final : public CAddOnBase {
public:
    // {A058913C-D9D0-499E-B2ED-F492B6D3AA85}
    static const K_GUID guid;

    explicit CodecAddOn(IUnknown* outer = nullptr);

    // Nothing to prepare; 0.
    HRESULT Init_CodecAddOn();

    // Not implemented: the add-on has no windows.
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
    // For the codec interface a new codec (KICodec*) with one reference for the caller; else null.
    void* GP_queryInterface(const QUuid& identifier) override;
};

namespace NS_CodecAddOn {
// A new add-on with a count of 1, not aggregated; the add-on registry makes its own.
IGenericEditorPluginInterface* K_ADD_ON_FACTORY_IDENTIFIER();
} // namespace NS_CodecAddOn
