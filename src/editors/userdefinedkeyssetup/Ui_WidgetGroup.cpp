/*
 * Lays out one key's form: a setup button on the left and three text lines stacked in a frame on
 * the right. The lines share one helper, so they differ only in name and height within the frame.
 */
#include "Ui_WidgetGroup.h"

#include "COnOffButton.h"
#include "UdkLook.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

namespace {

// The caption room by the count of UdkLook::setFittedText is 144 - 2 * 6 - 2 = 130 pixels.
QLabel* keyLabel(QWidget* parent, const char* name, int y) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(1, y, 144, 23);
    label->setFont(UdkLook::bigFont());
    // Room at the sides only: the 23-pixel line needs its whole height, or brackets are cut to bars.
    label->setContentsMargins(6, 0, 6, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    return label;
}

} // namespace

void Ui_WidgetGroup::setupUi(QWidget* WidgetGroup) {
    if (WidgetGroup->objectName().isEmpty())
        WidgetGroup->setObjectName(QStringLiteral("WidgetGroup"));
    WidgetGroup->setFixedSize(kWidth, kHeight);
    // Reaches children that set no font of their own; the three labels set the big font
    // themselves.
    WidgetGroup->setFont(UdkLook::dotFont());

    btnOpenParameterListDlg = new COnOffButton(WidgetGroup, "btnOpenParameterListDlg");
    btnOpenParameterListDlg->setGeometry(0, 1, 22, 22);
    btnOpenParameterListDlg->setCheckable(false);
    btnOpenParameterListDlg->setUseTrackingImage(true);
    btnOpenParameterListDlg->setUndoEnable(false);
    btnOpenParameterListDlg->setCombinedImage(QPixmap(QStringLiteral(":/img/k9rx_udk_btn_setup.png")));
    btnOpenParameterListDlg->setnSubImages(2);
    btnOpenParameterListDlg->setText(QString());

    frame4 = new QFrame(WidgetGroup);
    frame4->setObjectName(QStringLiteral("frame4"));
    // The frame fills the form to its right edge, 33 + 146 = 179, which is kWidth. Lines of 23
    // pixels at 1, 25 and 49 leave one free pixel between them and end at 72 of 73, so a taller
    // line would overlap the next.
    frame4->setGeometry(33, 0, 146, 73);
    frame4->setFrameShape(QFrame::NoFrame);
    frame4->setFrameShadow(QFrame::Plain);
    labelFunction = keyLabel(frame4, "labelFunction", 1);
    labelParam1 = keyLabel(frame4, "labelParam1", 25);
    labelParam2 = keyLabel(frame4, "labelParam2", 49);

    retranslateUi(WidgetGroup);
}

void Ui_WidgetGroup::retranslateUi(QWidget* WidgetGroup) {
    WidgetGroup->setWindowTitle(QCoreApplication::translate("WidgetGroup", "WidgetGroup"));
    labelFunction->setText(QCoreApplication::translate("WidgetGroup", "FUNCTION"));
    labelParam1->setText(QCoreApplication::translate("WidgetGroup", "PARAMETER 1"));
    labelParam2->setText(QCoreApplication::translate("WidgetGroup", "PARAMETER 2"));
}
