// The flex 15 equaliser window as an editor of the window server; its A-B link button runs the
// side link dialog of the same add-on.
#pragma once

#include "GEQEditorExtensions.h"
#include "flex15GEQ.h"

class IGenericEditorPluginInterface;

class Flex15GEQIEditorExtensions : public flex15GEQ, public GEQEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    Flex15GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent,
                               const char* name, Qt::WidgetAttribute attribute);

    IMemAPI* memapi() const override { return boundMemAPI(); }
    bool isLocked() const override { return locked(); }

public slots:
    void invokePairingDialog() { runLinkButton(); }
    void handle_linkModeChange(int value) { showLink(value); }
    void setChannel(int ch) { chooseRack(ch); }
};
