// The TONE9 equaliser editor's form: six bands, levels, the type switch, a live response graph
// that the close bar folds away, and the flat switch. A press flattens the curve; held, each second
// resets every parameter to its default; from the press to the release it is one undo step.
// The filter types decide whether bands 1 and 6 show a gain; the editor applies them also once
// it is bound, through two notifiers that report the current types at the binding.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_TONE9.h"
#include "UndoEdit.h"

#include <optional>

class CSimpleNotifier;
class QTimer;

class TONE9 : public AddOnEffectForm {
    Q_OBJECT
public:
    TONE9(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~TONE9() override;

    const Ui_TONE9& form() const { return m_ui; }
    QTimer* flatTimer() const { return m_flatTimer; }
    bool closed() const { return m_closed; }
    CSimpleNotifier* lowTypeNotifier() const { return m_lowType; }
    CSimpleNotifier* highTypeNotifier() const { return m_highType; }

public slots:
    void postInitialize(IMemAPI* memAPI) override;
    virtual void init();
    virtual void updateSize();
    virtual void handleCloseBar();
    virtual void translateControls();
    virtual void setFlatTimer();
    virtual void resetFlatTimer();
    virtual void handleChageLowFilterType(int type);
    virtual void handleChangeHighFilterType(int type);
    virtual void startFlatSeq();
    virtual void typeButtonPushed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void applyFilterType(int type, CDial* gain, CLabelDisplay* label);

    Ui_TONE9 m_ui;
    QTimer* m_flatTimer = nullptr;
    std::optional<UndoEdit> m_flatEdit;
    CSimpleNotifier* m_lowType = nullptr;
    CSimpleNotifier* m_highType = nullptr;
    int m_openHeight = 0;
    int m_closedHeight = 0;
    int m_currentHeight = 0;
    bool m_applied = false;
    bool m_closed = false;
};
