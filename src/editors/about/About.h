// The About window: the program's name and version over a picture and the copyright line. A
// click anywhere closes it.
#pragma once

#include "Ui_About.h"

#include <QDialog>

class QLabel;

class About : public QDialog, public Ui_About {
    Q_OBJECT
public:
    static const QString& programName();
    static const QString& versionText();
    static const QString& buildText();
    static const QString& picture();

    // withBuild: the build line is shown at the top (Shift held when the window was asked for).
    explicit About(QWidget* parent, bool withBuild);

    QLabel* buildLabel() const { return m_build; }

public slots:
    void About_destroyed(QObject*) {}
    void newFunction() {}

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_build = nullptr;
};
