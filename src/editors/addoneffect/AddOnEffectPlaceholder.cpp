/*
 * Builds a fixed-size dark panel whose centred label and window title both show the given name, or
 * stay empty without one.
 */
#include "AddOnEffectPlaceholder.h"

#include <QLabel>
#include <QPalette>

AddOnEffectPlaceholderForm::AddOnEffectPlaceholderForm(QWidget* parent, const char* name,
                                                       Qt::WidgetAttribute attribute)
    : AddOnEffectForm(parent, name, attribute) {
    setObjectName(QStringLiteral("AddOnEffectPlaceholder"));
    setFixedSize(kWidth, kHeight);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x23, 0x26, 0x2c));
    dark.setColor(QPalette::WindowText, QColor(0xd6, 0xda, 0xe0));
    setPalette(dark);
    // Without the fill a child widget would not paint the palette's window colour.
    setAutoFillBackground(true);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("typeName"));
    m_name->setGeometry(0, 0, kWidth, kHeight);
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setText(name ? QString::fromUtf8(name) : QString());
    setWindowTitle(m_name->text());
    // Comes last to replace the object name set above, as the editor template later looks up the
    // effect type by it.
    takeName(name, attribute);
}
