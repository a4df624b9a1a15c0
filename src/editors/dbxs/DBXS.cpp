/*
 * Drives the one-row KNEE43 form. A knee click reads the indicator, takes the following state from
 * DBX::nextKnee, so both forms cycle alike, and writes it back through the indicator. setupUi must
 * run before the connection and init(), which use its widgets.
 */
#include "DBXS.h"

#include "COnOffButton.h"
#include "DBX.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QLabel>

DBXS::DBXS(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    m_ui.setupUi(this);
    connect(m_ui.row.kneeButton, &QAbstractButton::clicked, this, [this] { kneeButtonPushed(); });
    takeName(name, attribute);
    init();
}

void DBXS::init() {
    setUnit(0);
    m_ui.row.background->setPixmap(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dbx_DBX_background2.png")));
    m_ui.row.background->setScaledContents(false);
    setFixedSize(size());
    m_ui.row.kneeDisplay->setValue(0);
}

void DBXS::kneeButtonPushed() {
    updateKneeDisplay(DBX::nextKnee(m_ui.row.kneeDisplay->value()));
}

void DBXS::updateKneeDisplay(int newState) {
    m_ui.row.kneeDisplay->setValueFromData(newState);
}
