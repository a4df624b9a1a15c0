// Sits on one selector button of the Sends On Fader window: draws the bus name over the button's
// image, and turns a press on the checked button into "mode on" without toggling the button.
#pragma once

#include <QObject>
#include <QString>

class IMemAPI;
class QAbstractButton;

class ButtonEventFilter : public QObject {
    Q_OBJECT
public:
    ButtonEventFilter(QAbstractButton* button, const QString& caption, IMemAPI* memAPI);

    const QString& caption() const { return m_caption; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintCaption(QAbstractButton* button);

    IMemAPI* m_memAPI;
    bool m_painting = false;
    QString m_caption;
};
