// The flex 15 graphic equaliser window: one rack's equaliser with two independent sides, A (the L
// parameters, the rack's first input) above B (the R parameters, the second input). Each side has
// 31 faders with value fields, an on switch, a flat button and the count of bands that may still
// leave 0 dB; with none left, the bands at 0 dB show grey. The rack is kept, followed and re-bound
// as in the 31-band window; each side refreshes its faders once per 100 ms burst.
#pragma once

#include <QVector>
#include <QWidget>

class CFader;
class CLabelDisplay;
class CMeter;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class QFrame;
class StateDisplayWidget;
class TNameObserver;

class flex15GEQ : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoRack = static_cast<int>(0xDEADBEEFu);
    static constexpr int kRacks = 8;
    static constexpr int kCoalesceMs = 100;
    static constexpr int kBands = 31;
    static constexpr int kFewBands = 4;

    // One side's widgets and state.
    struct Side {
        QFrame* frame = nullptr;
        StateDisplayWidget* faderPanel = nullptr;
        COnOffButton* eqflat = nullptr;
        CLabelDisplay* availableFaders = nullptr;
        COnOffButton* onoff = nullptr;
        CPopup* inputMenu = nullptr;
        CPopup* outputMenu = nullptr;
        CNameEditor* inputName = nullptr;
        CNameEditor* outputName = nullptr;
        CMeter* inputMeter = nullptr;
        CMeter* outputMeter = nullptr;
        QVector<CFader*> faders;
        QVector<CLabelDisplay*> fields;
        CSearchablePopup* outputSearch = nullptr;
        CSimpleNotifier* available = nullptr;
        CSimpleNotifier* flat = nullptr;
        TNameObserver* inputObserver = nullptr;
        TNameObserver* outputObserver = nullptr;
        int gainRefreshCounter = 0;
        int availableRefreshCounter = 0;
        int refreshes = 0;
    };

    flex15GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~flex15GEQ() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    const Side& sideA() const { return m_sides[0]; }
    const Side& sideB() const { return m_sides[1]; }
    COnOffButton* linkButton() const { return m_linkButton; }
    COnOffButton* libraryButton() const { return m_library; }
    CValueRangeProxy* rackHolder() const { return m_rackHolder; }
    int rack() const;
    int pendingUnitChanges() const { return m_unitChangeCounter; }
    // Refreshes still to come on either side.
    int pendingRefreshes() const;
    int rebinds() const { return m_rebinds; }

public slots:
    virtual void connectSelectionProxy() {}
    virtual void postInitialize(int ch);
    virtual void setupNameEdit();
    virtual void performUnitChange();
    virtual void updateUnitChange(int unit);
    virtual void handle_selGEQChange(int sel);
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
    virtual void undoGEQFlat(QFrame* parent);
    virtual void UpdateFadersA();
    virtual void UpdateFadersB();

signals:
    void rackNoChanged();
    void closePatchConfirmDialog();

protected:
    // Opened low in the workspace, the window moves up until it is all in view.
    void showEvent(QShowEvent* event) override;

private:
    void setupForm();
    void buildSide(int s);
    void countChange(int& counter, void (flex15GEQ::*slot)());
    void updateFaders(int s);
    void flatDialog(int s);
    void pointNameAt(CNameEditor* editor, TNameObserver* observer, int channel);
    void trimPatchPopups(IMemAPI& api);

    Side m_sides[2];
    QFrame* m_main = nullptr;
    QFrame* m_inputFrame = nullptr;
    QFrame* m_outputFrame = nullptr;
    COnOffButton* m_linkButton = nullptr;
    COnOffButton* m_library = nullptr;
    CValueRangeProxy* m_rackHolder = nullptr;
    int m_unitChangeCounter = 1;
    int m_rebinds = 0;
};
