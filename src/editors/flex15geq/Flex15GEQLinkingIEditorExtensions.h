// The side link dialog of a flex 15 equaliser as an editor of the window server: it links side A
// and side B of the rack in "channel" (either way) or resets both, asking only whether to break a
// link that is set, and deletes itself after EX_execute.
#pragma once

#include "IEditorExtensions.h"
#include "Linking.h"

class IMemAPI;

class Flex15GEQLinkingIEditorExtensions : public Linking, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(int chNameTableOffs READ chNameTableOffs WRITE setchNameTableOffs)
public:
    Flex15GEQLinkingIEditorExtensions(QWidget* parent, const char* name);

    int channel() const { return m_channel; }
    QString address() const { return m_address; }
    int chNameTableOffs() const { return m_chNameTableOffs; }

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    void setChannel(int ch) { m_channel = ch; }
    void setAddress(const QString& addr) { m_address = addr; }
    void setchNameTableOffs(int offset) { m_chNameTableOffs = offset; }

private:
    void execute();

    IMemAPI* m_memAPI = nullptr;
    int m_channel = 0;
    QString m_address;
    int m_chNameTableOffs = 0;
};
