// The three HALO-7 editors' forms: the hall, the room and the plate reverb, each the shared
// reverb form over its row of the design table. Each is its own class, as the add-on and the
// editor template tell the editors apart by class.
#pragma once

#include "ReverbEffectForm.h"

class reverbEffect : public ReverbEffectForm {
    Q_OBJECT
public:
    reverbEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
};

class reverbRoomEffect : public ReverbEffectForm {
    Q_OBJECT
public:
    reverbRoomEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
};

class reverbPlateEffect : public ReverbEffectForm {
    Q_OBJECT
public:
    reverbPlateEffect(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
};
