// The 31-band equaliser window as an editor of the window server; its link button runs the
// pair-link dialog of the same add-on.
#pragma once

#include "GEQ.h"
#include "GEQEditorExtensions.h"

class IGenericEditorPluginInterface;

class GEQIEditorExtensions : public GEQ, public GEQEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
public:
    GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface* owner, QWidget* parent, const char* name,
                         Qt::WidgetAttribute attribute);

    IMemAPI* memapi() const override { return boundMemAPI(); }
    bool isLocked() const override { return locked(); }

public slots:
    void invokePairingDialog() { runLinkButton(); }
    void handle_linkModeChange(int value) { showLink(value); }
    void setChannel(int ch) { chooseRack(ch); }
};
