// The head-amp gain knob of an input channel: shown only while the channel's input is connected
// to a head amp, which it reports to its window.
#pragma once

#include "CDial.h"

#include <QPointer>

class CSimpleNotifier;

class CHADial : public CDial {
    Q_OBJECT
public:
    explicit CHADial(QWidget* parent = nullptr, const char* name = nullptr);

    void connectMemAPI() override;
    int notifierCount() const;

public slots:
    void handle_patchInChange(int);

signals:
    void changePatchIn(bool);

private:
    QPointer<CSimpleNotifier> mPatchNotifier;
    QPointer<CSimpleNotifier> mConnectedNotifier;
};
