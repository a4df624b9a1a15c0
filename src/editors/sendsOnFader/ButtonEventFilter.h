// Sits on one selector button of the Sends On Fader window: draws the bus name over the button's
// image, and turns a press on the checked button into "mode on" without toggling the button.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>

class IMemAPI;
class QAbstractButton;

class ButtonEventFilter : public QObject {
    Q_OBJECT
public:
    ButtonEventFilter(QAbstractButton* button, const QString& caption, IMemAPI* memAPI);

    const QString& caption() const { return m_caption; }
    // The caption's font for a button of the given height: the dot font's stand-in, named directly
    // so that it is the same face whether or not the program's substitutions are installed, at the
    // largest pixel size whose lines fit the button.
    static QFont captionFont(int buttonHeight);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintCaption(QAbstractButton* button);

    IMemAPI* m_memAPI;
    bool m_painting = false;
    QString m_caption;
};
