// The interface of every add-on: it describes its editors, creates their windows and hands out
// service objects. The window server and the component reach the add-ons only through it.
#pragma once

#include "ComTypes.h"

#include <QUuid>

#include <cstdint>

class IClientServices;
class IEditorExtensions;
class IMemAPI;
class QWidget;
struct TGP_Information;

class IGenericEditorPluginInterfaceBase : public IUnknown {};

class IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    // {6E5CB24E-A0BB-400D-9B75-042334A0C76A}
    static const K_GUID& iid();
    static QUuid uuid();

    // Keeps both pointers for the add-on's editors.
    virtual HRESULT GP_initialize(IMemAPI* memAPI, IClientServices* clientServices) = 0;
    // Neither the component nor the window server calls it.
    virtual HRESULT GP_terminate() = 0;
    // Notification from the component; kUiEventWindowsReopened after saved windows are reopened.
    virtual HRESULT GP_uiEvent(std::uint32_t event) = 0;
    // The number of editors (sub-ids 1 to N); *result 0.
    virtual int GP_editorCount(int* result) = 0;
    // A new description (given back with GP_releaseInformation) or null; *result 0, or
    // kE_FAIL for a sub-id the add-on does not have. The name is the established one.
    virtual TGP_Information* GP_inforamtion(int subId, int* result) = 0;
    // Same arguments and answer as GP_inforamtion; used for the menus and the saved window state.
    virtual TGP_Information* GP_menuInformation(int subId, int* result) = 0;
    // 0, or kE_FAIL for null.
    virtual HRESULT GP_releaseInformation(TGP_Information* information) = 0;
    // A new editor widget or null; *result 0 or kE_FAIL.
    virtual QWidget* GP_create(int subId, int* result) = 0;
    // The editor's IEditorExtensions or null; *result 0 or kE_FAIL.
    virtual IEditorExtensions* GP_extension(QWidget* editor, int* result) = 0;
    // Tells a reused or new window which sub-id it now shows.
    virtual HRESULT GP_selectSubId(QWidget* editor, int subId) = 0;
    // A new service object that the caller owns, or null.
    virtual void* GP_queryInterface(const QUuid& identifier) = 0;

    static constexpr std::uint32_t kUiEventWindowsReopened = 2;

    ~IGenericEditorPluginInterface() override = default;
};
