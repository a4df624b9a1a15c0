// Typing a number into a value display: a line edit laid over the display with the current value
// selected; Return proposes the typed number, Escape or leaving the field discards it. The number
// is read in the unit the display showed when the field opened, and proposed in that unit's base
// (hertz, seconds; see TypedValue). The field takes whatever is typed; Return on a text that is
// empty, no number, or not in the display's unit closes the field too and says why nothing changed;
// what is typed on meanwhile opens the field again, never lost unseen.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <optional>

namespace NS_Utilities {

class CNumEdit : public QObject {
    Q_OBJECT
public:
    // The entry field: a child of the value widget, made once and hidden between uses. It
    // remembers the context menu it shows, so that opening that menu does not end the entry.
    class MyLineEdit : public QLineEdit {
    public:
        explicit MyLineEdit(QWidget* parent);
        QMenu* contextMenu() const { return mContextMenu; }

    protected:
        void contextMenuEvent(QContextMenuEvent* event) override;

    private:
        QPointer<QMenu> mContextMenu;
    };

    // Room for any number with a unit ("28800samples") and more: what is typed is read whole, so
    // that a refusal quotes it as it was typed.
    static constexpr int kMaxLength = 32;
    static const char* const kFieldName;

    CNumEdit(QWidget* parent, const char* name);

    // Opens the field over the value widget with text's number (units cut off) in format,
    // selected; alignment 0 keeps the field centred. A number typed is read in text's unit.
    void doEdit(const QString& text, const char* format, int alignment);
    // Opens the field again with text typed while a refusal was shown, for the user to see it and
    // end it as any entry; an empty text opens nothing.
    void reopen(const QString& text);

    // Says in a box over parent that a typed value was refused and why; the value stays. What is
    // typed on while the box is open goes to no button: it is kept for the field (typedAhead), and
    // only Return, Enter or Escape close the box.
    static void refuse(QWidget* parent, const QString& text);
    // The text typed while the last refusal's box was open, taken once.
    static QString takeTypedAhead();
    // The refusal of a value outside what a control holds, from its lowest to its highest text.
    static QString outsideText(const QString& lowest, const QString& highest);
    // The typed text read over readout (see TypedValue), in the base of the readout's unit; an empty
    // text, a text that is no number or one in another unit is refused in a box over parent, and
    // none is answered.
    static std::optional<double> readOrRefuse(QWidget* parent, const QString& typed, const QString& readout);
    // The entry field, made when needed and answering to this object; null without a widget parent.
    QLineEdit* editBox();

signals:
    void numberProposed(double);
    void inputAccepted(double val);
    void inputAborted(double discardedVal);

public slots:
    void acceptInput();
    void abortInput();

protected:
    // Return and Escape end the entry whatever the field holds: the field's own Return waits for
    // text its validator accepts, and it has no Escape.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* valueWidget() const;
    MyLineEdit* existingBox() const;

    QString mReadout;
    // The field reports its end more than once (Return, then the focus it loses when hidden);
    // one entry ends once.
    bool mEnded = false;
};

} // namespace NS_Utilities
