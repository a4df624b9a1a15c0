/*
 * Reports focus-in on name editors without consuming the event, so the editor still handles it.
 */
#include "PatchNameEditorEventFilter.h"

#include "CNameEditor.h"

#include <QEvent>

bool PatchNameEditorEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* editor = qobject_cast<CNameEditor*>(watched))
            emit nameEditorFocusIn(editor);
    return false;
}
