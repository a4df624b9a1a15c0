/*
 * Ties four radio buttons to conversion numbers and turns the checked one into a direction and a
 * closing notice. The button ids, the bit mask and the label array share the order of Choice, so
 * they must change together.
 */
#include "StageBoxDataConv.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>

StageBoxDataConv::StageBoxDataConv(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    init();
}

void StageBoxDataConv::init() {
    m_choices = new QButtonGroup(this);
    m_choices->addButton(convType_ext2es, kExtToES);
    m_choices->addButton(convType_ext2int, kExtToInt);
    m_choices->addButton(convType_int2ext, kIntToExt);
    m_choices->addButton(convType_es2ext, kESToExt);
}

int StageBoxDataConv::getConvType() const {
    return m_choices->checkedId();
}

bool StageBoxDataConv::towardsStageBox(int choice) {
    // Bits 0 and 3: the two conversions that involve the stage boxes.
    constexpr unsigned kStageBoxChoices = 9;
    // The range test comes first because shifting by -1, the id when nothing is checked, is
    // undefined. Choice 3 gives 9 >> 3 = 1, so true; choice 1 gives 9 >> 1 = 4, lowest bit 0, so
    // false.
    return choice >= kExtToES && choice <= kESToExt && ((kStageBoxChoices >> choice) & 1u) != 0;
}

QString StageBoxDataConv::doneText() const {
    const QAbstractButton* from = m_choices->checkedButton();
    const QLabel* targets[] = {textLabel1_2, textLabel2_2, textLabel3_2, textLabel4_2};
    const int choice = getConvType();
    if (!from || choice < kExtToES || choice > kESToExt)
        return QString();
    // The label's own arrow goes, since the sentence supplies one.
    QString to = targets[choice]->text();
    to.remove(QStringLiteral("-->"));
    return QCoreApplication::translate(
               "StageBoxDataConv", "Converted: data saved by %1 --> %2.\nThe current data and every scene "
                                   "were converted; data on the local disk is not affected.")
        .arg(from->text(), to.trimmed());
}
