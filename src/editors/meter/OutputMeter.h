// The OUTPUT METER page: the 16 mixes, 8 matrices, the stereo bus, monitor and cue, the output
// metering point and peak hold.
#pragma once

#include "IEditorExtensions.h"
#include "MeterPageForm.h"

#include <QList>
#include <QWidget>

class IGenericEditorPluginInterface;
class IMemAPI;
class QFrame;

// Holds the widgets and cell list of the page and works without a memory interface; the derived
// editor class supplies one.
class outputMeter : public QWidget {
    Q_OBJECT
public:
    outputMeter(QWidget* parent, const char* name);

    virtual IMemAPI* memapi() const { return nullptr; }
    // In order of creation: positions 0 to 23 are mixes and matrices, 24 to 31 the stereo bus,
    // monitor and cue. Code that binds by position relies on this.
    const QList<QWidget*>& cells() const { return m_cells; }
    const QList<QWidget*>& stateWidgets() const { return m_stateWidgets; }
    const MeterPageForm& form() const { return m_ui; }
    // The frame of the mixes and matrices only.
    QFrame* group() const { return m_group; }

public slots:
    virtual void postInitialize();
    virtual void outWidgetCreated(QWidget* widget);
    virtual void outstateWidgetCreated(QWidget* widget);
    // This slot and the next are named in SLOT() strings, which are matched at run time: a changed
    // name or parameter still compiles but no longer connects.
    virtual void handle_meterModeOutputChange(int v);
    virtual void handle_meterModeCueChange(int v);

protected:
    MeterPageForm m_ui;
    QList<QWidget*> m_cells;
    QList<QWidget*> m_stateWidgets;
    QFrame* m_group = nullptr;

private:
    void init();
};

// The page as its add-on creates it: the widget joined to the editor interface.
class outputMeterIEditorExtensions : public outputMeter, public IEditorExtensions {
    Q_OBJECT
public:
    outputMeterIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name);

    IMemAPI* memapi() const override { return m_memAPI; }
    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

private:
    // Null until EX_postInitialize, which also compares against it to detect a repeated call.
    IMemAPI* m_memAPI = nullptr;
    // Not owned, and may be null; EX_module then fails.
    IGenericEditorPluginInterface* m_addOn;
};
