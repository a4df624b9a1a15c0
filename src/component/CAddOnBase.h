// The common header of every add-on: a reference-counted object that answers IUnknown and the
// add-on interface, may be aggregated, and has the answers an add-on without editors gives.
// Add-ons override what they offer.
#pragma once

#include "ComObject.h"
#include "IGenericEditorPluginInterface.h"

class CAddOnBase : public ComObject<IGenericEditorPluginInterface> {
public:
    HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) override;
    HRESULT GP_terminate() override;
    HRESULT GP_uiEvent(std::uint32_t event) override;
    int GP_editorCount(int* result) override;
    // No editors: null and kE_FAIL.
    TGP_Information* GP_inforamtion(int subId, int* result) override;
    TGP_Information* GP_menuInformation(int subId, int* result) override;
    HRESULT GP_releaseInformation(TGP_Information* information) override;
    QWidget* GP_create(int subId, int* result) override;
    // The editor widget seen as IEditorExtensions; null and kE_FAIL when it is none.
    IEditorExtensions* GP_extension(QWidget* editor, int* result) override;
    HRESULT GP_selectSubId(QWidget* editor, int subId) override;
    void* GP_queryInterface(const QUuid& identifier) override;

    IMemAPI* memAPI() const { return m_memAPI; }
    IClientServices* clientServices() const { return m_clientServices; }

protected:
    explicit CAddOnBase(IUnknown* outer = nullptr, std::optional<K_GUID> factory = std::nullopt);

    // The one answer of GP_extension in every add-on: the editor's interface and kS_OK, or null and
    // kE_FAIL for no widget or a widget that is none of the add-on's editors.
    static IEditorExtensions* extensionAnswer(IEditorExtensions* extension, int* result);

private:
    IMemAPI* m_memAPI = nullptr;
    IClientServices* m_clientServices = nullptr;
};
