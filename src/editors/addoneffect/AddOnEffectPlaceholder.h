// The stand-in form of an add-on effect type whose own form is not there yet: an empty dark panel
// that carries the type's name, so that the Effect Editor embeds, binds and closes it like any
// other. Each type gets its own class (the tag), as the add-ons tell their editors apart by class.
#pragma once

#include "AddOnEffectForm.h"

class QLabel;

class AddOnEffectPlaceholderForm : public AddOnEffectForm {
    Q_OBJECT
public:
    static constexpr int kWidth = 530;
    static constexpr int kHeight = 200;

    AddOnEffectPlaceholderForm(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

private:
    QLabel* m_name = nullptr;
};

template <int Tag> class AddOnEffectPlaceholder : public AddOnEffectPlaceholderForm {
public:
    using AddOnEffectPlaceholderForm::AddOnEffectPlaceholderForm;
};
