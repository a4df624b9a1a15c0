// The INPUT METER page: a meter cell for each of the 48 input and 8 stereo-input channels, the
// input metering point and peak hold; a 32-channel console hides channels 33 to 48.
#pragma once

#include "IEditorExtensions.h"
#include "MeterPageForm.h"

#include <QList>
#include <QWidget>

class IGenericEditorPluginInterface;
class IMemAPI;
class QFrame;

class inputMeter : public QWidget {
    Q_OBJECT
public:
    inputMeter(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    virtual IMemAPI* memapi() const { return nullptr; }
    const QList<QWidget*>& cells() const { return m_cells; }
    const MeterPageForm& form() const { return m_ui; }
    QFrame* group() const { return m_group; }

public slots:
    // Hides the channels that a 32-channel console does not have.
    virtual void postInitialize();
    virtual void inWidgetCreated(QWidget* widget);
    virtual void handle_meterModeInputChange(int v);

protected:
    MeterPageForm m_ui;
    QList<QWidget*> m_cells;
    QFrame* m_group = nullptr;

private:
    void init();
};

class inputMeterIEditorExtensions : public inputMeter, public IEditorExtensions {
    Q_OBJECT
public:
    inputMeterIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                                Qt::WidgetAttribute attribute);

    IMemAPI* memapi() const override { return m_memAPI; }
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

private:
    IMemAPI* m_memAPI = nullptr;
    IGenericEditorPluginInterface* m_addOn;
};
