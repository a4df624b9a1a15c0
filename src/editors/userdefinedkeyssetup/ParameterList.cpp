/*
 * Runs the dialog as a chain of three lists. Making a function current refills parameter 1, whose
 * new first row in turn refills parameter 2, so signals carry a choice from left to right. The
 * tree items are not kept in the dialog: each step looks them up again through the number stored
 * in the current entry. postInitialize must run before the dialog is used, because it supplies the
 * model type, fills the first list and records the opened values. The getters then read whatever
 * entries are current.
 */
#include "ParameterList.h"

#include "AddListViewItem.h"
#include "CFrame.h"
#include "COnOffButton.h"
#include "ListViewEventFilter.h"
#include "ParamNameTable.h"
#include "ParameterListViewItem.h"
#include "UdkLook.h"

#include <QLabel>
#include <QListWidget>

namespace {

// The roles are asked from the widget, because a label and a frame need not paint with the same
// ones. Without the fill, a child widget lets its parent's background show through.
void setRoleColours(QWidget* widget, const QColor& foreground, const QColor& background, bool fill) {
    QPalette palette = widget->palette();
    palette.setBrush(widget->foregroundRole(), QBrush(foreground));
    palette.setBrush(widget->backgroundRole(), QBrush(background));
    widget->setPalette(palette);
    if (fill)
        widget->setAutoFillBackground(true);
}

// The cast gives null both for no current entry and for an entry of another kind, so a result of 0
// can also mean that nothing is chosen.
int entryValue(const QListWidget* list) {
    const auto* entry = dynamic_cast<const ParameterListViewItem*>(list->currentItem());
    return entry ? entry->value() : 0;
}

// The first entry of the list with the value becomes current; none: nothing changes.
void makeValueCurrent(QListWidget* list, int value) {
    for (int i = 0; i < list->count(); ++i) {
        const auto* entry = dynamic_cast<const ParameterListViewItem*>(list->item(i));
        if (entry && entry->value() == value) {
            // This emits currentItemChanged when the row was not current yet, and that refills the
            // list that depends on this one.
            list->setCurrentRow(i);
            return;
        }
    }
}

} // namespace

ParameterList::ParameterList(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupUi(this);
    // Must follow setupUi, which names an unnamed dialog itself; the caller's name replaces that
    // one, and a null name leaves it empty.
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    init();
}

void ParameterList::init() {
    for (QListWidget* list : {listFunction, listParameter1, listParameter2}) {
        list->setSpacing(1);
        new ListViewEventFilter(list);
    }
    // The dialog's own text colour is handed back unchanged, so that just the background differs.
    setRoleColours(this, palette().color(foregroundRole()), UdkLook::kEntryBackground, true);
    setRoleColours(frameKey, UdkLook::kEntryBackground, UdkLook::kListGrey, true);
    setRoleColours(labelKey, Qt::white, UdkLook::kListGrey, true);
    setRoleColours(labelKeyNo, Qt::white, Qt::black, true);
    for (QLabel* label : {labelFunction, labelParameter1, labelParameter2})
        setRoleColours(label, Qt::white, UdkLook::kEntrySelected, true);
    // Connected before any list is filled, so the choices made in postInitialize already run
    // through the slots.
    connect(listFunction, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item, QListWidgetItem*) { listFunctionSelectionChanged(item); });
    connect(listParameter1, &QListWidget::currentItemChanged, this,
            &ParameterList::listParameter1SelectionChanged);
    updateOkButton();
}

void ParameterList::postInitialize(int modelType, int keyNo, int function, int parameter1, int parameter2) {
    // Set before the first fill, since the slots pass it on when they fill the parameter lists.
    m_modelType = modelType;
    if (const ParamNameTable::Item* root = paramNameTable()->rootItem()) {
        AddListViewItem visitor(listFunction, m_modelType);
        root->visitChildren(visitor);
    }
    // Keys count from 0 inside and from 1 on the screen: keyNo 0 shows as 1.
    labelKeyNo->setText(QString::number(keyNo + 1));
    // The order matters: a choice refills the list to its right, so a parameter 2 chosen earlier
    // would be lost. A parameter value that its list does not offer leaves the first row current.
    makeValueCurrent(listFunction, function);
    makeValueCurrent(listParameter1, parameter1);
    makeValueCurrent(listParameter2, parameter2);
    m_opened = true;
    m_openedFunction = function;
    m_openedParameter1 = parameter1;
    m_openedParameter2 = parameter2;
    // A list that gains the focus makes its first entry current; with no stored function found, the
    // dialog opens on CANCEL so that no function is chosen before the user picks one.
    if (!listFunction->currentItem())
        buttonCancel->setFocus();
    updateOkButton();
}

int ParameterList::function() const {
    return entryValue(listFunction);
}

int ParameterList::parameter1() const {
    return entryValue(listParameter1);
}

int ParameterList::parameter2() const {
    // Opened with function 4, parameter 1 of 2 and parameter 2 of 700 and no entries in the last
    // list, this returns 700. Another function without such a list gives 0, and going back to 4
    // and 2 gives 700 again.
    if (m_opened && listParameter2->count() == 0 && listFunction->currentItem() &&
        function() == m_openedFunction && parameter1() == m_openedParameter1)
        return m_openedParameter2;
    return entryValue(listParameter2);
}

void ParameterList::listFunctionSelectionChanged(QListWidgetItem* item) {
    const auto* entry = dynamic_cast<const ParameterListViewItem*>(item);
    const ParamNameTable::Item* root = paramNameTable()->rootItem();
    if (!entry || entry->listWidget() != listFunction || !root)
        return;
    // no() counts among all siblings in the tree, so it is used here in place of the list row. The
    // tree may have no child there, hence the null check below.
    const ParamNameTable::Item* functionItem = root->child(entry->no());
    {
        // The inner scope ends the visitor before the entries are counted.
        AddListViewItem visitor(listParameter1, m_modelType);
        if (functionItem)
            functionItem->visitChildren(visitor);
    }
    if (listParameter1->count() > 0) {
        // Making the first row current calls listParameter1SelectionChanged, which fills and shows
        // or hides the parameter 2 list.
        listParameter1->setCurrentRow(0);
        listParameter1->show();
        labelParameter1->show();
    } else {
        listParameter1->setCurrentItem(nullptr);
        listParameter1->hide();
        labelParameter1->hide();
        frameParameter1->update();
        // The parameter 1 slot returns at once for a null item, so parameter 2 has to be emptied
        // here; otherwise parameter2() would still report an entry of the former function.
        listParameter2->clear();
        labelParameter2->hide();
        listParameter2->hide();
        frameParameter2->update();
    }
    updateOkButton();
}

void ParameterList::listParameter1SelectionChanged(QListWidgetItem* item, QListWidgetItem* prev) {
    auto* entry = dynamic_cast<ParameterListViewItem*>(item);
    if (!entry)
        return;
    // Entries without an image label refuse the swap and return false, which is ignored, so text
    // entries pass through unchanged.
    if (auto* former = dynamic_cast<ParameterListViewItem*>(prev)) {
        entry->setSelectedPaint(true);
        former->setSelectedPaint(false);
    }
    // listFunction already reports the new entry here, even when this slot runs from within the
    // function slot.
    const auto* functionEntry = dynamic_cast<const ParameterListViewItem*>(listFunction->currentItem());
    const ParamNameTable::Item* root = paramNameTable()->rootItem();
    const ParamNameTable::Item* functionItem =
        root && functionEntry ? root->child(functionEntry->no()) : nullptr;
    if (functionItem && functionItem->numOfChildren() > 0) {
        AddListViewItem visitor(listParameter2, m_modelType);
        if (const ParamNameTable::Item* parameterItem = functionItem->child(entry->no()))
            parameterItem->visitChildren(visitor);
    }
    if (listParameter2->count() > 0) {
        listParameter2->setCurrentRow(0);
        labelParameter2->show();
        listParameter2->show();
    } else {
        labelParameter2->hide();
        listParameter2->hide();
        frameParameter2->update();
    }
}

void ParameterList::showEvent(QShowEvent* event) {
    // Fitting starts from the font stored at the label's first fitting, so showing the dialog
    // again does not shrink the captions further.
    for (QLabel* label : {labelKey, labelKeyNo, labelFunction, labelParameter1, labelParameter2})
        UdkLook::setFittedText(label, label->text());
    for (QListWidget* list : {listFunction, listParameter1, listParameter2}) {
        const QFontMetrics metrics(list->font());
        const int room = AddListViewItem::textRoom(list);
        for (int i = 0; i < list->count(); ++i)
            AddListViewItem::fitEntry(list->item(i), list, metrics, room);
    }
    QDialog::showEvent(event);
}

void ParameterList::updateOkButton() {
    // Without a current function there is nothing to write.
    buttonOk->setEnabled(listFunction->currentItem() != nullptr);
}
