/*
 * Shows one user key and lets it be changed, through three notifiers bound to the key's function
 * and two parameters. postInitialize makes the notifiers, editUserLevelChanged points them at the
 * stored set of the chosen level, and functionChanged reads them and passes the values to
 * setLabelText. openParameterListDlg goes the other way and writes the dialog's choice through the
 * same notifiers. Without a memory interface both editUserLevelChanged and openParameterListDlg do
 * nothing.
 */
#include "WidgetGroup.h"

#include "BookmarkNameTable.h"
#include "COnOffButton.h"
#include "CSimpleNotifier.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "ParamNameTable.h"
#include "ParameterList.h"
#include "UdkLook.h"
#include "Utilities.h"
#include "WidgetGroupHelpers.h"

#include <QLabel>
#include <QPointer>

namespace {

// The order is that of m_notifiers: index 0 the function, 1 and 2 its parameters.
const char* const kKeyParameterNames[3] = {"kUdefFunc", "kUdefParam1", "kUdefParam2"};

// The brush shows only on a label that fills its own background, which init switches on for both
// parameter labels.
void setBackgroundBrush(QLabel* label, const QBrush& brush) {
    QPalette palette = label->palette();
    palette.setBrush(label->backgroundRole(), brush);
    label->setPalette(palette);
}

} // namespace

WidgetGroup::WidgetGroup(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags) {
    // The labels and the button exist only after setupUi, so init must follow it. Called from the
    // constructor, init is this class's own even in a derived object.
    setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    init();
}

void WidgetGroup::init() {
    m_keyNo = 0;
    m_editLevel = 0;
    m_memAPI = nullptr;
    m_updating = false;
    QPalette palette = labelParam1->palette();
    // All three colour groups are set, or the text would change colour when the window is inactive
    // or disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, labelParam1->foregroundRole(), QBrush(Qt::white));
    labelParam1->setPalette(palette);
    labelParam2->setPalette(palette);
    // The window's background is dark throughout: the function name is white as well, to be read.
    QPalette functionPalette = labelFunction->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        functionPalette.setBrush(group, labelFunction->foregroundRole(), QBrush(Qt::white));
    labelFunction->setPalette(functionPalette);
    labelParam1->setAutoFillBackground(true);
    labelParam2->setAutoFillBackground(true);
    connect(btnOpenParameterListDlg, &QPushButton::clicked, this, &WidgetGroup::openParameterListDlg);
}

void WidgetGroup::postInitialize(int keyNo, IMemAPI* memAPI) {
    m_memAPI = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    m_keyNo = keyNo;
    if (!memAPI)
        return;
    for (CSimpleNotifier*& notifier : m_notifiers) {
        // One slot serves all three notifiers, since it reads all three values again whichever
        // changed.
        if (!notifier) // made once, however often the window asks
            notifier = CSimpleNotifier::Create(*memAPI, this, QString(), -1, SLOT(functionChanged(int)));
    }
}

void WidgetGroup::editUserLevelChanged(int userLevel) {
    if (!m_memAPI || !m_notifiers[0])
        return;
    // The key number becomes two hexadecimal digits in front of the element name: key 10 gives
    // "0akSetupUserDefine/kUdefFunc".
    const QString prefix = QString::asprintf("%02x", m_keyNo);
    const int current = m_memAPI->MAPI_getIndParam(elem::kUK_UserLevel, 0, 0, false, nullptr);
    QString element;
    // The level the console is working at has its keys in the live set, not in a backup. With
    // current level 1, choosing 1 or 2 binds the live keys and choosing 0 the administrator's
    // backup.
    if (userLevel == current || userLevel == 2)
        element = QStringLiteral("kSetupUserDefine");
    else if (userLevel == 1)
        element = QStringLiteral("kBackupUserDefineGuest");
    else if (userLevel == 0)
        element = QStringLiteral("kBackupUserDefineAdmin");
    else
        return; // no level the pop-up offers: the frame keeps its binding
    m_editLevel = userLevel;
    // While the loop runs, some notifiers are on the new set and some on the old. The flag makes
    // functionChanged return at once, and the call after the loop refreshes the labels from a
    // consistent set.
    m_updating = true;
    for (int i = 0; i < 3; ++i) {
        m_notifiers[i]->setNamedAddress(prefix + element + QLatin1Char('/') +
                                        QLatin1String(kKeyParameterNames[i]));
        m_memAPI->MAPI_assignServer(m_notifiers[i], m_keyNo);
    }
    m_updating = false;
    functionChanged(0);
}

void WidgetGroup::functionChanged(int) {
    if (m_updating || !m_notifiers[0])
        return;
    const int function = m_notifiers[0]->getValue();
    const int parameter1 = m_notifiers[1]->getValue();
    const int parameter2 = m_notifiers[2]->getValue();
    setLabelText(function, parameter1, parameter2);
}

void WidgetGroup::setLabelText(int function, int parameter1, int parameter2) {
    const ParamNameTable::Item* functionItem =
        paramNameTableItemFromValue(m_memAPI, paramNameTable()->rootItem(), function);
    // A function this tree does not know (a newer console's) shows its number.
    if (function == 0)
        UdkLook::setFittedText(labelFunction, WidgetGroupHelpers::NoAssignLabelText);
    else if (functionItem)
        UdkLook::setFittedText(labelFunction, functionItem->name());
    else
        UdkLook::setFittedText(labelFunction, QStringLiteral("#%1").arg(function));
    // Both backgrounds are cleared first, or the picture of an earlier assignment would stay
    // behind the new text.
    setBackgroundBrush(labelParam1, QBrush(QPixmap()));
    labelParam2->setPalette(labelParam1->palette());
    QString text1;
    QString text2;
    // parameter1 must lie below the number of children, but is then matched by stored value, not
    // by position. When the test fails, both parameter labels become empty.
    if (functionItem && parameter1 >= 0 && parameter1 < functionItem->numOfChildren()) {
        const ParamNameTable::Item* item1 = paramNameTableItemFromValue(m_memAPI, functionItem, parameter1);
        if (item1 && !item1->labelPixmapName().isEmpty())
            setBackgroundBrush(labelParam1,
                               QBrush(QPixmap(QStringLiteral(":/img/") + item1->labelPixmapName())));
        else if (item1)
            text1 = item1->name();
        // For a bookmark the second parameter is a bookmark number and not a tree value, so its
        // name comes from the bookmark table for the console's model. A null item1 falls through
        // to the tree lookup, which answers null for it.
        if (item1 && item1->name() == QLatin1String("PAGE BOOKMARK")) {
            text2 = bookmarkNameTable()->name(parameter2, m_memAPI->MAPI_getModelType(nullptr));
        } else if (const ParamNameTable::Item* item2 =
                       paramNameTableItemFromValue(m_memAPI, item1, parameter2)) {
            text2 = item2->name();
        }
    }
    UdkLook::setFittedText(labelParam1, text1);
    UdkLook::setFittedText(labelParam2, text2);
}

void WidgetGroup::openParameterListDlg() {
    if (!m_memAPI || !m_notifiers[0])
        return;
    const int function = m_notifiers[0]->getValue();
    const int parameter1 = m_notifiers[1]->getValue();
    const int parameter2 = m_notifiers[2]->getValue();
    // The window may close while the dialog runs (a change of console model closes every editor), and
    // the dialog, its child, goes with it: both are watched, never assumed.
    QPointer<WidgetGroup> self(this);
    QPointer<ParameterList> dialog = new ParameterList(parentWidget(), nullptr, false, Qt::WindowFlags());
    dialog->postInitialize(m_memAPI->MAPI_getModelType(nullptr), m_keyNo, function, parameter1, parameter2);
    // A reference to the one rectangle shared by all keys, so assigning to it below also places
    // the next key's dialog. It is null until a dialog has closed, and the dialog then keeps its
    // default place.
    QRect& kept = WidgetGroupHelpers::dialogRect();
    if (!kept.isNull())
        dialog->setGeometry(kept);
    NS_Utilities::changeFontPointSize(dialog);
    const int result = dialog->exec();
    // If either object went away during exec, neither the notifiers nor the dialog may be touched
    // any more.
    if (!dialog || !self)
        return;
    if (result == QDialog::Accepted) {
        m_notifiers[0]->setValue(dialog->function());
        m_notifiers[1]->setValue(dialog->parameter1());
        m_notifiers[2]->setValue(dialog->parameter2());
    }
    // The position is kept after a cancel as well as after an accept. exec does not delete the
    // dialog, so it is deleted here.
    if (dialog) {
        kept = dialog->geometry();
        delete dialog;
    }
}
