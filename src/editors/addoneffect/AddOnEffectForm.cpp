/*
 * Leaves the constructor's name and attribute unused; a derived form applies both through takeName
 * once its children exist.
 */
#include "AddOnEffectForm.h"

AddOnEffectForm::AddOnEffectForm(QWidget* parent, const char*, Qt::WidgetAttribute)
    : QWidget(parent, Qt::WindowFlags()) {}

void AddOnEffectForm::postInitialize(IMemAPI*) {}

void AddOnEffectForm::takeName(const char* name, Qt::WidgetAttribute attribute) {
    setObjectName(name ? QString::fromUtf8(name) : QString());
    setAttribute(attribute);
}
