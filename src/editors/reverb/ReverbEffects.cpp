/*
 * Each constructor only picks its design row by kind; the shared form builds everything from it
 * and keeps a reference, which the static rows allow.
 */
#include "ReverbEffects.h"

reverbEffect::reverbEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : ReverbEffectForm(parent, name, attribute, NS_Reverb::design(NS_Reverb::Kind::Hall)) {}

reverbRoomEffect::reverbRoomEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : ReverbEffectForm(parent, name, attribute, NS_Reverb::design(NS_Reverb::Kind::Room)) {}

reverbPlateEffect::reverbPlateEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : ReverbEffectForm(parent, name, attribute, NS_Reverb::design(NS_Reverb::Kind::Plate)) {}
