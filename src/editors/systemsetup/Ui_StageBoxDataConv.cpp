/*
 * Builds the fixed-size form on which the user picks one of four conversions and then confirms or
 * cancels. setupUi creates the widgets as children of the dialog it is given, at fixed pixel
 * places, keeps their pointers in the form's fields and then has retranslateUi fill in the texts.
 * Nothing is converted here: Convert and Cancel only end the dialog with accept or reject, and the
 * choice is whatever the radio buttons hold by then.
 */
#include "Ui_StageBoxDataConv.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <type_traits>

namespace {

// The context string has to match the one in the translation catalogue. When no translation is
// found, translate returns the source text itself.
QString conversionText(const char* source) {
    return QCoreApplication::translate("StageBoxDataConv", source);
}

// The parent owns the new widget and deletes it; x and y count from the parent's corner, not from
// the dialog's.
template <class Widget>
Widget* conversionWidget(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* widget = new Widget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(x, y, w, h);
    // Only QLabel has setWordWrap, so this must be if constexpr: a plain if would not compile for
    // the buttons and the group box.
    if constexpr (std::is_same_v<Widget, QLabel>)
        widget->setWordWrap(false);
    return widget;
}

} // namespace

// Call this once per dialog, before the fields are used: a second call would add a second set of
// widgets and repoint the fields to it.
void Ui_StageBoxDataConv::setupUi(QDialog* StageBoxDataConv) {
    if (StageBoxDataConv->objectName().isEmpty())
        StageBoxDataConv->setObjectName(QStringLiteral("StageBoxDataConv"));
    StageBoxDataConv->resize(kWidth, kHeight);
    StageBoxDataConv->setMinimumSize(kWidth, kHeight);
    StageBoxDataConv->setMaximumSize(kWidth, kHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    StageBoxDataConv->setFont(font);

    textLabel1 = conversionWidget<QLabel>(StageBoxDataConv, "textLabel1", 40, 10, 400, 41);
    convTypeGroup_Frame =
        conversionWidget<QGroupBox>(StageBoxDataConv, "convTypeGroup_Frame", 20, 60, 420, 210);
    QWidget* frame = convTypeGroup_Frame;
    textLabel4 = conversionWidget<QLabel>(frame, "textLabel4", 50, 10, 110, 20);
    textLabel5 = conversionWidget<QLabel>(frame, "textLabel5", 260, 10, 110, 20);
    // The four radio buttons exclude one another because they share the frame as parent. Each
    // target label has the same y as its button: convType_int2ext at 90 reads together with
    // textLabel3_2 at 90.
    convType_ext2es = conversionWidget<QRadioButton>(frame, "convType_ext2es", 20, 30, 200, 30);
    // One choice is checked from the start, so Convert cannot be pressed with none selected.
    convType_ext2es->setChecked(true);
    convType_ext2int = conversionWidget<QRadioButton>(frame, "convType_ext2int", 20, 60, 200, 30);
    convType_int2ext = conversionWidget<QRadioButton>(frame, "convType_int2ext", 20, 90, 200, 30);
    convType_es2ext = conversionWidget<QRadioButton>(frame, "convType_es2ext", 20, 120, 200, 30);
    textLabel1_2 = conversionWidget<QLabel>(frame, "textLabel1_2", 230, 30, 181, 30);
    textLabel2_2 = conversionWidget<QLabel>(frame, "textLabel2_2", 230, 60, 180, 30);
    textLabel3_2 = conversionWidget<QLabel>(frame, "textLabel3_2", 230, 90, 181, 30);
    textLabel4_2 = conversionWidget<QLabel>(frame, "textLabel4_2", 230, 120, 181, 30);
    textLabel3 = conversionWidget<QLabel>(frame, "textLabel3", 20, 160, 390, 41);
    textLabel2 = conversionWidget<QLabel>(StageBoxDataConv, "textLabel2", 40, 280, 400, 70);
    buttonConvert = conversionWidget<QPushButton>(StageBoxDataConv, "buttonConvert", 90, 360, 120, 30);
    buttonConvert->setDefault(true);
    buttonCancel = conversionWidget<QPushButton>(StageBoxDataConv, "buttonCancel", 230, 360, 120, 30);
    buttonCancel->setDefault(false);

    // The texts come last because retranslateUi writes through the pointers set above.
    retranslateUi(StageBoxDataConv);

    QObject::connect(buttonConvert, &QPushButton::clicked, StageBoxDataConv, &QDialog::accept);
    QObject::connect(buttonCancel, &QPushButton::clicked, StageBoxDataConv, &QDialog::reject);
    // Each call puts the second widget right behind the first, so the pairs have to be given in
    // chain order.
    QWidget::setTabOrder(convType_ext2es, buttonConvert);
    QWidget::setTabOrder(buttonConvert, buttonCancel);
}

void Ui_StageBoxDataConv::retranslateUi(QDialog* StageBoxDataConv) {
    StageBoxDataConv->setWindowTitle(conversionText("Stage Box Data Conversion"));
    textLabel1->setText(conversionText(
        "Select a combination below between the configurations where \nthe data currently loaded "
        "was saved, and of the target K9RX. \nThen press \"Convert\" button."));
    textLabel4->setText(conversionText("The data saved by"));
    textLabel5->setText(conversionText("The target K9RX is"));
    convType_ext2es->setText(conversionText("K9RX using External HA via Slot"));
    convType_ext2int->setText(conversionText("K9RX using External HA via Slot"));
    convType_int2ext->setText(conversionText("K9RX using Internal HA"));
    convType_es2ext->setText(conversionText("K9RX-48ES"));
    textLabel1_2->setText(conversionText("--> K9RX-48ES"));
    textLabel2_2->setText(conversionText("--> Using Internal HA"));
    textLabel3_2->setText(conversionText("--> Using External HA via Slot"));
    textLabel4_2->setText(conversionText("--> Using External HA via Slot"));
    textLabel3->setText(
        conversionText("\"K9RX-48ES  --> Using Internal HA\" or \n\"K9RX using Internal HA  --> "
                       "K9RX-48ES\" does not require the conversion."));
    textLabel2->setText(
        conversionText("NOTE:\n Data on the local disk is not affected.\n Please check WORD CLOCK "
                       "after loading or synchronizing the data to \nthe console."));
    buttonConvert->setText(conversionText("Convert"));
    buttonCancel->setText(conversionText("&Cancel"));
    // setText replaces the shortcut with the one it derives from the ampersand, so setShortcut has
    // to follow it.
    buttonCancel->setShortcut(QKeySequence(conversionText("Alt+C")));
}
