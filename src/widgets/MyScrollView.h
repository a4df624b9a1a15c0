// A scroll area that Tab does not scroll: moving the keyboard focus to another child keeps the
// view where the user left it.
#pragma once

#include <QScrollArea>

class MyScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit MyScrollView(QWidget* parent = nullptr);

protected:
    // The plain widget's focus step: QScrollArea's own one would bring the new focus into view.
    bool focusNextPrevChild(bool next) override;
};
