// One output port in the Output Port window: its name, the patch source (confirmed before it is
// written) with the source's editable name, delay on, the delay in milliseconds, on a dial and in
// the window's unit, phase, meter and attenuation. The delay follows the monitor output's own
// delay while the port is fed from one.
#pragma once

#include "OutputPortBinding.h"
#include "OutputPortStripForm.h"

#include <QPointer>
#include <QWidget>

class CSimpleNotifier;
class IMemAPI;
class QLabel;
class IMemAPIxtnd;
class TNameObserver;

namespace NSPatchCommon {
class PortOutPatchIConfirmUserAction;
}

class OutputPortStrip : public QWidget {
    Q_OBJECT
public:
    // The unit of the first spin box.
    static constexpr int kMsecUnit = 3;

    OutputPortStrip(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~OutputPortStrip() override;

    const Ui_OutputPortStrip& form() const { return m_ui; }
    int portType() const { return m_portType; }
    int portIndex() const { return m_portIndex; }
    // The binding now shown; not valid before the first assignChannel.
    const NSOutputPort::PortBinding& binding() const { return m_binding; }
    CSimpleNotifier* patchNotifier() const { return m_patchNotifier; }
    CSimpleNotifier* delayNotifier() const { return m_delayNotifier; }
    TNameObserver* nameObserver() const { return m_nameObserver; }
    NSPatchCommon::PortOutPatchIConfirmUserAction* confirmation() const { return m_confirmation; }
    // The unit the delay is shown in, as memory holds it.
    int delayUnit() const;

    virtual void updateWidgetRange();
    // False when the memory interface refuses the unit: nothing is written.
    virtual bool updateDelayTime(int unit, int step);
    virtual void assignChannel(int type, int index);

public slots:
    virtual void delayTimeWidgetValueChanged(int step);
    virtual void msecDelayTimeWidgetValueChanged(int step);
    virtual void delayTimeSpinBoxTextualValueChanged(const QString& text);
    virtual void initialize(IMemAPI* memAPI);
    virtual void delayTimeChanged(int value);
    virtual void delayUnitChanged(int unit);
    virtual void fsChanged(int rate);
    virtual void patchChanged(int source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void init();
    void bindDelay(int source);
    void showDelay(int value);
    void unbindName();
    void setUnitText(QLabel* label, const QString& text);
    IMemAPIxtnd* xtnd() const;

    Ui_OutputPortStrip m_ui;
    IMemAPI* m_memAPI = nullptr;
    int m_portType = -1;
    int m_portIndex = -1;
    int m_model = 0;
    NSOutputPort::PortBinding m_binding;
    CSimpleNotifier* m_patchNotifier = nullptr;
    CSimpleNotifier* m_delayNotifier = nullptr;
    TNameObserver* m_nameObserver = nullptr;
    NSPatchCommon::PortOutPatchIConfirmUserAction* m_confirmation = nullptr;
    int m_shownSource = -1; // the source the name and delay were last bound for
    bool m_firstBindingDone = false;
    bool m_updating = false;
};
