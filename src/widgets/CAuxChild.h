// One send of a send column: a lightweight binding of its level parameter p, with p - 2 its on/off
// switch (bit 0) and p - 1 its pre/post switch (1 = pre-fader). The column lays it out, draws it
// and hands it the mouse.
#pragma once

#include "TMemProxy.h"

#include <QObject>
#include <QRect>

class CCompositeAux;

class CAuxChild : public QObject, public TMemProxy {
    Q_OBJECT
public:
    // The level a fixed send shows; it is never written.
    static constexpr int kFixedLevel = 823;
    enum SelectorState { kOffPost = 0, kOffPre = 1, kOnPost = 2, kOnPre = 3 };

    explicit CAuxChild(CCompositeAux* column);

    QRect rect() const { return mRect; }
    void setRect(const QRect& rect) { mRect = rect; }
    int value() const { return mValue; }
    int selectorState() const { return mSelectorState; }
    bool isPressed() const { return mPressed; }
    void setPressed(bool pressed) { mPressed = pressed; }
    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }
    bool isFixed() const { return mFixed; }
    void setFixed(bool fixed) { mFixed = fixed; }
    // Shows v (823 when fixed) and, unless silent, fixed or unbound, writes it.
    void SetValue(int v);
    // The level parameter's range; 0 and 0 for a send that is not bound.
    void range(int* minimum, int* maximum) const;
    // The send's on/off parameter, or -1 when it has none.
    int switchParam() const { return param >= 2 ? param - 2 : -1; }

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;

private:
    CCompositeAux* column() const;
    int computeSelectorState() const;
    int readParam(int p) const;

    QRect mRect;
    int mValue = 0;
    int mSelectorState = -1;
    bool mPressed = false;
    bool mHidden = false;
    bool mFixed = false;
};
