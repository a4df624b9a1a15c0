// A gain knob that follows whatever feeds its channel's input: the console's own head amp or an
// input of an external converter unit; disabled with the range 0 to 0 when nothing feeds it.
#pragma once

#include "CDial.h"
#include "InpatchBinding.h"

class C48VDial : public CDial {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    explicit C48VDial(QWidget* parent = nullptr, const char* name = nullptr);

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
    int changeMemApiValue() override;
    void polish() override;
    void enabledChange(bool wasEnabled) override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setXtraInfo(QString text) { mBinding.setXtraInfo(text); }
    void handle_patchInChange(int);

signals:
    void enabledUpdate(bool);

private:
    InpatchBinding mBinding;
};
