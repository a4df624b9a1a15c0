// The external head-amp pages of the Rack window: the switching page between the NV27-ES and KV6TB
// views, the page of three NV27-ES units and the page of six KV6TB units. The pages hold no
// parameters: each unit is an editor of the Rack add-on, opened, numbered and moved into a
// placeholder.
#pragma once

#include <QWidget>

class COnOffButton;
class IMemAPI;
class QFrame;
class QLabel;
class QStackedWidget;
class RackAddOn;

class ExternalHA : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 536;
    static constexpr int kHeight = 640;

    ExternalHA(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    virtual void postInitialize(int unused);
    virtual RackAddOn* owner() const = 0;
    virtual IMemAPI* memapi() const = 0;
    virtual void init();

    QStackedWidget* libStack = nullptr;
    QWidget* page_NV27ES = nullptr;
    QWidget* page_KV6TB = nullptr;
    QFrame* viewButtonGroup_Frame = nullptr;
    COnOffButton* onOffNV27ES = nullptr;
    COnOffButton* onOffKV6TB = nullptr;

public slots:
    void onOffNV27ESClicked();
    void onOffKV6TBClicked();
    void onOffNV27ESToggled(bool isOn);
    void onOffKV6TBToggled(bool isOn);

private:
    void setView(int view);
};

// A page of unit placeholders, filled in order until a unit fails to open.
class ExternalHAUnitPage : public QWidget {
    Q_OBJECT
public:
    ExternalHAUnitPage(QWidget* parent, const char* formName, int units, int unitHeight,
                       int whitePlaceholders);

    virtual void postInitialize(int unused);
    virtual RackAddOn* owner() const = 0;
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual void init() {}
    QLabel* placeholder(int index) const;
    int placeholderCount() const { return m_placeholders.size(); }

protected:
    // The sub-id of this page's units, and whether a widget is one of them.
    virtual int unitSubId() const = 0;
    virtual bool isUnit(QWidget* widget) const = 0;
    virtual void numberUnit(QWidget* unit, int index) = 0;

private:
    QVector<QLabel*> m_placeholders;
};

class ExternalHA_NV27ES : public ExternalHAUnitPage {
    Q_OBJECT
public:
    static constexpr int kUnits = 3;
    ExternalHA_NV27ES(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

protected:
    int unitSubId() const override;
    bool isUnit(QWidget* widget) const override;
    void numberUnit(QWidget* unit, int index) override;
};

class ExternalHA_KV6TB : public ExternalHAUnitPage {
    Q_OBJECT
public:
    static constexpr int kUnits = 6;
    ExternalHA_KV6TB(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    // True for the converter-port route (its units are sub-id 5), false for the ES route (sub-id 9).
    virtual bool portRoute() const = 0;

protected:
    int unitSubId() const override;
    bool isUnit(QWidget* widget) const override;
    void numberUnit(QWidget* unit, int index) override;
};
