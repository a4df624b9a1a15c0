// The GEQ / EFFECT page of the Rack window: eight placeholders that it fills with rack strips,
// numbered 0 to 7 top to bottom.
#pragma once

#include <QWidget>

class IMemAPI;
class QFrame;
class RackAddOn;

class GEQEffect : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 536;
    static constexpr int kHeight = 640;
    static constexpr int kRacks = 8;

    GEQEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    virtual void postInitialize(int unused);
    virtual RackAddOn* owner() const = 0;
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void init() {}
    bool eventFilter(QObject*, QEvent*) override { return false; }

    QFrame* placeholder(int rack) const;
    // The strip moved into a placeholder, or null.
    QWidget* strip(int rack) const;

private:
    QFrame* m_placeholders[kRacks] = {};
};
