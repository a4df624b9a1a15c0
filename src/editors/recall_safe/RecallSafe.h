// The Recall Safe editor: per channel the SAFE ON/OFF switch, the name and the recall-safe mode
// bits in two grids (inputs, outputs), the global safes, and set all and clear all per column.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

// Declares the Qt widget that holds two mirrored sets of controls, one for inputs and one for
// outputs: grid, row labels, safe switches, header and scroll view. This base has no memory
// interface, since memapi() and owner() give null here and a derived editor overrides them. That
// editor stores its interface first and then calls postInitialize(), so code that talks to memory
// belongs there and not in the constructor. The inline getters hand out the widget's own pointers
// and lists.
class CFrame;
class CGrid;
class COnOffButton;
class CPixmapSwitcher;
class IGenericEditorPluginInterface;
class IMemAPI;
class MyScrollView;
class QFrame;
class QLabel;
class QScrollArea;

class RecallSafe : public QWidget {
    Q_OBJECT
public:
    // Declared here and defined once elsewhere, so their values are not compile-time constants
    // like the integers below.
    static const QColor s_colInputCh;
    static const QColor s_colInputChSel;
    static const QColor s_colOutputCh;
    static const QColor s_colOutputChSel;
    static const QColor s_colNameEdit;
    static const QColor s_colNameEditBG;
    static const QColor s_colBGNormal;
    static const QColor s_colBGSel;
    // Together with rowTop() the counts give the row positions: the last input row, 55, starts at
    // 15 * 55 + 2 * 13 = 851, the last output row, 26, at 15 * 26 + 2 * 6 = 402.
    static constexpr int kInputRows = 56;
    static constexpr int kOutputRows = 27;
    static constexpr int kInputColumns = 16;
    static constexpr int kOutputColumns = 12;
    static constexpr int kGlobalSafes = 20;
    static constexpr int kDCAs = 8;

    RecallSafe(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~RecallSafe() override;

    // Virtual calls do not reach a derived class while this base is being constructed or
    // destroyed, so there the result is null even for an editor that overrides it.
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual IGenericEditorPluginInterface* owner() const { return nullptr; }

    // The top of grid row i and of its channel row.
    static int rowTop(int i) { return 15 * i + 2 * (i / 4); }
    static QString outputChannelNumberString(int i);
    static QString outputNamedAddressForIndex(int i);
    QString inputChannelNumberString(int i) const;

    CGrid* inputGrid() const { return mInputGrid; }
    CGrid* outputGrid() const { return mOutputGrid; }
    // A reference to the member itself: it shows later changes and must not be kept after the
    // editor is gone.
    const std::vector<QLabel*>& inputLabels() const { return mInputLabels; }
    const std::vector<QLabel*>& outputLabels() const { return mOutputLabels; }
    const std::vector<COnOffButton*>& inputSafes() const { return mInputSafes; }
    const std::vector<COnOffButton*>& outputSafes() const { return mOutputSafes; }
    const std::vector<COnOffButton*>& globalSafes() const { return mGlobal; }
    const std::vector<COnOffButton*>& dcaLevelSafes() const { return mDCALevel; }
    CPixmapSwitcher* inputHeader() const { return mInputHeader; }
    CPixmapSwitcher* outputHeader() const { return mOutputHeader; }
    // A set-all or clear-all button by its object name.
    COnOffButton* bulkButton(const QString& name) const;
    int gridRepaints() const { return mGridRepaints; }

public slots:
    // The derived editor passes -1 here once its memory interface is set.
    virtual void postInitialize(int channel);
    virtual void inputCursorMoved(int column, int row);
    virtual void outputCursorMoved(int column, int row);
    virtual void set_all_onoff(const std::vector<COnOffButton*>& buttons, bool set, bool recordUndo);
    void slotPairModeChange();
    void updateInputGrid(int);
    void updateOutputGrid(int);
    void inputGridKbCursorMoved(int column, int row);
    void outputGridKbCursorMoved(int column, int row);
    void gridKbCursorMoved(CGrid* grid, QScrollArea* view, int column, int row);

protected:
    // Qt calls this just for objects on which the filter was installed; returning true stops the
    // event there.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void buildBulkButtons();
    void buildRows();
    void cursorMoved(bool input, int column, int row);
    void paintLabel(QLabel* label, bool input, bool highlighted);

    QFrame* mBackground = nullptr;
    CFrame* mFrameInput = nullptr;
    CFrame* mFrameOutput = nullptr;
    CFrame* mFrameGlobal = nullptr;
    QFrame* mInputFrame = nullptr;
    QFrame* mInputContent = nullptr;
    QFrame* mInputLabelsFrame = nullptr;
    QFrame* mOutputFrame = nullptr;
    QFrame* mOutputContent = nullptr;
    QFrame* mOutputLabelsFrame = nullptr;
    CGrid* mInputGrid = nullptr;
    CGrid* mOutputGrid = nullptr;
    CPixmapSwitcher* mInputHeader = nullptr;
    CPixmapSwitcher* mOutputHeader = nullptr;
    MyScrollView* mInputView = nullptr;
    MyScrollView* mOutputView = nullptr;
    std::vector<QLabel*> mInputLabels;
    std::vector<QLabel*> mOutputLabels;
    std::vector<COnOffButton*> mInputSafes;
    std::vector<COnOffButton*> mOutputSafes;
    std::vector<COnOffButton*> mGlobal;
    std::vector<COnOffButton*> mDCALevel;
    std::vector<COnOffButton*> mGlobalButtons;
    QPixmap mSafeImage;
    int mLastInputColumn = 0;
    int mInputRow = 0;
    int mLastOutputColumn = 0;
    int mOutputRow = 0;
    int mGridRepaints = 0;
    bool mPostInitialized = false;
};
