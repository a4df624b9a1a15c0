// The plain meter form: the two meter pages under a tab bar without the tab window. Not opened by
// any menu entry; kept for forms that embed the meter view.
#pragma once

#include <QWidget>

class CDWTabWidget;
class IMemAPI;
class QGridLayout;
class QStackedWidget;

class Ui_MeterWindow {
public:
    void setupUi(QWidget* window);

    QGridLayout* gridLayout = nullptr;
    CDWTabWidget* meter_cDWTabWidget = nullptr;
    QStackedWidget* meter_widgetStack = nullptr;
    QWidget* page1 = nullptr;
    QWidget* page2 = nullptr;
};

class MeterWindow : public QWidget {
    Q_OBJECT
public:
    explicit MeterWindow(QWidget* parent = nullptr);

    virtual IMemAPI* memapi() const { return nullptr; }
    const Ui_MeterWindow& form() const { return m_ui; }

public slots:
    virtual void postInitialize() {}

private:
    void init();

    Ui_MeterWindow m_ui;
};
