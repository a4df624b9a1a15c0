// Typing a number into a value display: a line edit laid over the display with the current value
// selected; Return proposes the typed number, Escape or leaving the field discards it. Return on a
// text that is no number closes the field too and says why nothing changed.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QDoubleValidator;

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

    static constexpr int kMaxLength = 6;
    static const char* const kFieldName;

    CNumEdit(QWidget* parent, const char* name);

    // Opens the field over the value widget with text's number (units cut off) in format,
    // selected; alignment 0 keeps the field centred.
    void doEdit(const QString& text, const char* format, int alignment);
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

    QDoubleValidator* mValidator;
    // The field reports its end more than once (Return, then the focus it loses when hidden);
    // one entry ends once.
    bool mEnded = false;
};

} // namespace NS_Utilities
