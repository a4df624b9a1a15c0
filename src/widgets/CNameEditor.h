// The one-line field for the names the console stores (channels, buses, modules, users): typing is
// limited to what the console can hold, the owner hears when an edit is accepted or abandoned, a
// shown name can lose its outer white space, and the field can pop up over a label it hides.
#pragma once

#include <QLineEdit>
#include <QMenu>
#include <QPointer>

class CNameValidator;

class CNameEditor : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)
public:
    enum TrancateMode { NoTruncation = 0, TruncateLeading = 1, TruncateTrailing = 2, TruncateBoth = 3 };
    Q_ENUM(TrancateMode)

    explicit CNameEditor(QWidget* parent = nullptr, const char* name = nullptr);
    ~CNameEditor() override;

    TrancateMode trancateMode() const { return mTrancateMode; }
    bool isEditing() const { return mEditing; }
    // The standard context menu of the field, remembered so that keepOnContextMenu can keep the edit
    // open while it is up; the caller owns it.
    virtual QMenu* createPopupMenu();
    QMenu* contextMenu() const { return mContextMenu; }

    // The text as mode keeps it.
    static QString truncated(const QString& text, TrancateMode mode);

    // Pop-up use: hide on every focus loss and report it; setText passes the text on for the label.
    bool hideAfterEdit = false;
    // Losing the focus to the field's own context menu does not end the edit.
    bool keepOnContextMenu = false;

public slots:
    void setTrancateMode(TrancateMode mode) { mTrancateMode = mode; }
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void focusIn();

signals:
    void abortEdit();
    void acceptEdit();
    void hideEdit();
    void setLabel(QString);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void beginEdit();
    void endEdit(bool accepted);
    void focusParent();
    void fitToText();

    TrancateMode mTrancateMode = NoTruncation;
    bool mEditing = false;
    QPointer<QMenu> mContextMenu;
    CNameValidator* mValidator = nullptr;
    // While a frameless field is shown and widened to its text: the place its owner gave it.
    QRect mPlaced;
};
