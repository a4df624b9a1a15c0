// The selected-channel window as the window server sees it: the main view follows the console's
// selection, the locked (additional) view keeps a channel of its own and saves it.
#pragma once

#include "IEditorExtensions.h"
#include "selectedChannel.h"

class IGenericEditorPluginInterface;

namespace NSLibraryCommon {
class libHelper;
}

class selectedChannelIEditorExtensions : public selectedChannel, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setchannel)
public:
    selectedChannelIEditorExtensions(bool locked, IGenericEditorPluginInterface* addOn, QWidget* parent,
                                     const char* name, Qt::WidgetAttribute attribute);
    ~selectedChannelIEditorExtensions() override;

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

    // Null until EX_postInitialize has stored an interface. The base class fetches it through this
    // override and tests it for null before each use.
    IMemAPI* memapi() const override { return m_memAPI; }
    bool isLocked() const override { return m_locked; }

    int channel() const;
    void setChLibHelper(NSLibraryCommon::libHelper* helper);
    void setEqLibHelper(NSLibraryCommon::libHelper* helper);
    NSLibraryCommon::libHelper* chLibHelper() const { return m_chLibHelper; }
    NSLibraryCommon::libHelper* eqLibHelper() const { return m_eqLibHelper; }

public slots:
    void setchannel(int channel);
    void showLib(QObject* sender);

private:
    IMemAPI* m_memAPI = nullptr;
    // May be null, in which case EX_module fails. Otherwise the reference taken in the constructor
    // is held until the destructor gives it back.
    IGenericEditorPluginInterface* m_addOn;
    // Fixed at construction; decides the title suffix and whether ppd_save and ppd_load do
    // anything.
    bool m_locked;
    // Both helper pointers are borrowed: the destructor does not delete them. showLib compares its
    // sender with them to choose between channel and EQ libraries.
    NSLibraryCommon::libHelper* m_chLibHelper = nullptr;
    NSLibraryCommon::libHelper* m_eqLibHelper = nullptr;
};
