#include "StageBoxDataConv.h"

#include <QButtonGroup>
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
    return choice >= kExtToES && choice <= kESToExt && ((kStageBoxChoices >> choice) & 1u) != 0;
}
