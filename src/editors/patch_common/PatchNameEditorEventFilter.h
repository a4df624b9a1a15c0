// Sits on a row's name editor and reports when the editor takes the keyboard focus, so that the
// grid area can scroll to that row.
#pragma once

#include <QObject>

class CNameEditor;

class PatchNameEditorEventFilter : public QObject {
    Q_OBJECT
public:
    explicit PatchNameEditorEventFilter(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void nameEditorFocusIn(CNameEditor* editor);
};
