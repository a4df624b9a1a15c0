// The flex 15 graphic equaliser window: one rack's equaliser with two independent sides, A (the L
// parameters, the rack's first input) above B (the R parameters, the second input). Each side has
// 31 faders with value fields, an on switch, a flat button and the count of bands that may still
// leave 0 dB; with none left, the bands at 0 dB show grey. The rack is kept, followed and re-bound
// as in the 31-band window; each side refreshes its faders once per 100 ms burst.
#pragma once

#include "GEQWindowBase.h"

class CFader;
class CMeter;
class QFrame;

class flex15GEQ : public GEQWindowBase {
    Q_OBJECT
public:
    static constexpr int kFewBands = 4;

    // One side's widgets and state besides those every equaliser side has.
    struct Side : GEQWindowBase::Side {
        QFrame* frame = nullptr;
        CLabelDisplay* availableFaders = nullptr;
        CMeter* inputMeter = nullptr;
        CMeter* outputMeter = nullptr;
        CSimpleNotifier* available = nullptr;
        int availableRefreshCounter = 0;
    };

    flex15GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags);

    const Side& sideA() const { return m_sides[0]; }
    const Side& sideB() const { return m_sides[1]; }
    // Refreshes still to come on either side.
    int pendingRefreshes() const;

public slots:
    virtual void updateAvailableFadersA(int v);
    virtual void updateAvailableFadersB(int v);
    virtual void setInsertSelectionInA(int v);
    virtual void setInsertSelectionInB(int v);
    virtual void setInsertSelectionOutA(int v);
    virtual void setInsertSelectionOutB(int v);
    virtual void updateGainFadersA(int v);
    virtual void updateGainFadersB(int v);
    virtual void doUpdateGainFadersA();
    virtual void doUpdateGainFadersB();
    virtual void doEQFlatADialog();
    virtual void doEQFlatBDialog();
    virtual void doUpdateAvailableFadersA();
    virtual void doUpdateAvailableFadersB();
    virtual void UpdateFadersA();
    virtual void UpdateFadersB();

protected:
    // The available-band counts and every band's gain, which change them.
    void watchOwnParameters(IMemAPI& api) override;
    void confirmPatches(IMemAPI* api, GEQWindowBase::Side& side) override;
    void rebound() override;
    // A wheel notch or a step key on a band at 0 dB of a side with no band left is refused with the
    // reason.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupForm();
    void buildSide(int s);
    void updateFaders(int s);
    // A side holds 15 bands away from 0 dB: a band at 0 dB with none left cannot leave it, and the
    // typed value or wheel notch that would is refused with a message rather than ignored.
    void guardFreeBands(int s);
    bool noFreeBand(int s, const CFader* fader) const;
    void refuseBand(CFader* fader);

    Side m_sides[2];
    QFrame* m_main = nullptr;
    QFrame* m_inputFrame = nullptr;
    QFrame* m_outputFrame = nullptr;
};
