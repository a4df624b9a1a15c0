// The phantom-power switch that follows whatever feeds its channel's input: the console's own
// head amp or an input of an external converter unit; disabled when nothing feeds it.
#pragma once

#include "COnOffButton.h"
#include "InpatchBinding.h"

class C48V : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    explicit C48V(QWidget* parent = nullptr, const char* name = nullptr);

    QString xtraInfo() const { return mBinding.xtraInfo(); }
    short baseElement() { return mBinding.baseElement(mMemAPI); }
    short baseIndex() { return mBinding.baseIndex(mMemAPI); }
    void parseXtraInfo() {
        if (mMemAPI)
            mBinding.parseXtraInfo(*mMemAPI);
    }
    const InpatchBinding& binding() const { return mBinding; }

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setXtraInfo(QString text) { mBinding.setXtraInfo(text); }
    void handleStateChanged(bool on) override;
    void handle_patchInChange(int);

private:
    // The value written for "on": the clip value, or 1 when there is none.
    int phantomOnValue() const;

    InpatchBinding mBinding;
};
