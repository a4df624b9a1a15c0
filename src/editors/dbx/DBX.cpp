/*
 * Drives the two-channel KNEE43 form. Clicks on the knee and link buttons read the current value
 * from an indicator, work out the next one and write it back through the indicator, so no separate
 * copy of the state is kept here. The constructor runs setupUi first because the connections and
 * init() use the widgets it creates.
 */
#include "DBX.h"

#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QLabel>

DBX::DBX(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    connect(m_ui.row[0].kneeButton, &QAbstractButton::clicked, this, [this] { kneeButtonPushed(); });
    connect(m_ui.row[1].kneeButton, &QAbstractButton::clicked, this, [this] { kneeButton2Pushed(); });
    for (COnOffButton* link : m_ui.linkButton)
        connect(link, &QAbstractButton::clicked, this, [this] { linkButtonPushed(); });
    takeName(name, attribute);
    init();
}

void DBX::init() {
    setUnit(0);
    const QPixmap back = NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dbx_DBX160Back.png"));
    for (const Ui_Knee43Row& r : m_ui.row) {
        r.background->setPixmap(back);
        r.background->setScaledContents(false);
    }
    // Locks the form at its present size; setupUi resized it to 530 by 120, two rows of 60.
    setFixedSize(size());
    // Knee 0 until the console reports the parameters.
    m_ui.row[0].kneeDisplay->setValue(0);
    m_ui.row[1].kneeDisplay->setValue(0);
}

int DBX::nextKnee(int v) {
    // Wraps after the last state: 0 gives 1, 1 gives 2, and 2 gives 3 % 3 = 0.
    return (v + 1) % NS_Knee43::kKneeStates;
}

void DBX::stepKnee(StateDisplayWidget* indicator) {
    indicator->setValueFromData(nextKnee(indicator->value()));
}

void DBX::kneeButtonPushed() {
    stepKnee(m_ui.row[0].kneeDisplay);
}

void DBX::kneeButton2Pushed() {
    updateKneeDisplay2(nextKnee(m_ui.row[1].kneeDisplay->value()));
}

void DBX::updateKneeDisplay2(int newState) {
    m_ui.row[1].kneeDisplay->setValueFromData(newState);
}

void DBX::linkButtonPushed() {
    // The first indicator decides for both channels: 0 turns into 1, any other value into 0.
    const int linked = m_ui.linkLED[0]->value() == 0 ? 1 : 0;
    // Both indicators follow the one parameter: the second write meets the stored value.
    m_ui.linkLED[0]->setValueFromData(linked);
    m_ui.linkLED[1]->setValueFromData(linked);
}
