// The KNEE43 two-channel editor's form: two compressor rows, a knee button per channel that
// steps that channel's knee 0, 1, 2, and two link buttons that toggle the common link. The knee
// and link live in the console memory; the indicators show them and do the writing, so a press
// before the form is bound writes nothing.
#pragma once

#include "AddOnEffectForm.h"
#include "Ui_DBX.h"

class DBX : public AddOnEffectForm {
    Q_OBJECT
public:
    DBX(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    const Ui_DBX& form() const { return m_ui; }

    // The knee that follows v: (v + 1) mod 3.
    static int nextKnee(int v);
    // Writes the next knee through the indicator (nothing while it is unbound).
    static void stepKnee(StateDisplayWidget* indicator);

public slots:
    virtual void kneeButton2Pushed();
    virtual void updateKneeDisplay2(int newState);
    virtual void kneeButtonPushed();
    virtual void linkButtonPushed();

protected:
    virtual void init();

private:
    Ui_DBX m_ui;
};
