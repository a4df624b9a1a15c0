/*
 * Lays out a fixed-size meter form with a tab bar over a stack of two empty pages. setupUi creates
 * the widgets and links the tab bar to the stack, so that choosing a tab switches the page without
 * any code in MeterWindow. The constructor then calls init, which colours the form and the tab bar
 * and therefore needs setupUi to have run.
 */
#include "MeterWindow.h"

#include "CDWTabWidget.h"

#include <QGridLayout>
#include <QStackedWidget>

namespace {

const QColor kMeterFormBackground(58, 58, 71);
constexpr int kFormWidth = 948;
constexpr int kFormHeight = 547;
constexpr int kTabsWidth = 946;
constexpr int kTabsHeight = 545;

// Changes only the Window role and leaves the rest of the widget's palette as it was.
void fill(QWidget* widget, const QColor& colour) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, colour);
    widget->setPalette(pal);
    widget->setAutoFillBackground(true);
}

} // namespace

void Ui_MeterWindow::setupUi(QWidget* window) {
    window->setObjectName(QStringLiteral("MeterWindow"));
    window->resize(1000, 600);
    // Equal minimum and maximum sizes override the resize above: the form ends up at 948 by 547,
    // not 1000 by 600.
    window->setMinimumSize(kFormWidth, kFormHeight);
    window->setMaximumSize(kFormWidth, kFormHeight);
    QFont f = window->font();
    f.setFamily(QStringLiteral("Dewarden Dot Font 1"));
    window->setFont(f);
    window->setWindowTitle(QStringLiteral("METER"));

    gridLayout = new QGridLayout(window);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);

    meter_cDWTabWidget = new CDWTabWidget(window, "meter_cDWTabWidget");
    meter_cDWTabWidget->setMinimumSize(kTabsWidth, kTabsHeight);
    meter_cDWTabWidget->setMaximumSize(kTabsWidth, kTabsHeight);
    meter_cDWTabWidget->setEnblFontColor(Qt::white);
    meter_cDWTabWidget->setDisablFontColor(Qt::black);
    // The semicolon parts the titles. Their order has to match the order in which the pages are
    // added to the stack below, since the tab index is used as the page index.
    meter_cDWTabWidget->setTitleString(QStringLiteral("INPUT METER;OUTPUT METER"));
    gridLayout->addWidget(meter_cDWTabWidget, 0, 0);

    meter_widgetStack = new QStackedWidget(meter_cDWTabWidget);
    meter_widgetStack->setObjectName(QStringLiteral("meter_widgetStack"));
    // The stack is in no layout: it sits 20 pixels down in the tab widget and ends at y 535,
    // within the height of 545.
    meter_widgetStack->setGeometry(3, 20, 933, 515);
    page1 = new QWidget(meter_widgetStack);
    page1->setObjectName(QStringLiteral("page1"));
    meter_widgetStack->addWidget(page1);
    page2 = new QWidget(meter_widgetStack);
    page2->setObjectName(QStringLiteral("page2"));
    meter_widgetStack->addWidget(page2);

    // Tab 0 shows page1 and tab 1 shows page2.
    QObject::connect(meter_cDWTabWidget, &CDWTabWidget::tabChanged, meter_widgetStack,
                     &QStackedWidget::setCurrentIndex);
}

MeterWindow::MeterWindow(QWidget* parent) : QWidget(parent) {
    m_ui.setupUi(this);
    init();
}

void MeterWindow::init() {
    fill(this, kMeterFormBackground);
    fill(m_ui.meter_cDWTabWidget, kMeterFormBackground);
}
