/*
 * Answers a right click on a PRE button with a menu of six bulk choices, filled anew for each
 * request from the channel the notifier holds. The event filter calls buildMenu and pops the menu
 * up; the chosen action returns through QMenu::triggered to the slot. The slot words a question
 * from the button's element, parameter and channel, and emits the signal with the entry's index
 * only if the answer is OK.
 */
#include "PreButtonEventFilter.h"

#include "COnOffButton.h"
#include "CValueRangeProxy.h"
#include "MemIds.h"
#include "PlatformUi.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

// Send-point parameters start at 4 and go up by 3: send 1 has 4, send 2 has 7 and mix send 16 has
// 49.
constexpr int kFirstPosParam = 4;
constexpr int kPosParamStep = 3;
constexpr int kMixSends = 16;
constexpr int kMatrixSends = 8;
constexpr int kFirstStereoIn = 48;
constexpr int kFirstMix = 56;
constexpr int kFirstMatrix = 72;
constexpr int kStereoL = 80;
constexpr int kStereoR = 81;
constexpr int kMonoCh = 82;
// Wide enough for the whole title, which is longer than the question's text.
constexpr int kQuestionMinimumWidth = 256;

// The position in this table is the id the signal carries, so reordering the texts changes what a
// receiver does.
const char* const kMenuTexts[PreButtonEventFilter::kMenuEntries] = {
    "ALL POST [ ALL %1 ]", "ALL PRE [ ALL %1 ]",           "ALL POST [ ALL CH ]",
    "ALL PRE [ ALL CH ]",  "ALL POST [ ALL CH x ALL %1 ]", "ALL PRE [ ALL CH x ALL %1 ]"};

const char* const kMenuStyle = "QMenu { background-color: #1e2124; color: white; border: 1px solid #5a5f66; }"
                               "QMenu::item { padding: 3px 18px; }"
                               "QMenu::item:selected { background-color: #3b6ea8; }";

} // namespace

PreButtonEventFilter::PreButtonEventFilter(COnOffButton* button, CValueRangeProxy** channelNotifier)
    : QObject(button), mButton(button), mChannelNotifier(channelNotifier) {
    if (!mButton)
        return;
    mButton->installEventFilter(this);
    mMenu = new QMenu(mButton);
    // The console's dark look, whatever the desktop's menus use.
    mMenu->setStyleSheet(QLatin1String(kMenuStyle));
    // The class has a signal and a slot of this name; qOverload picks the slot by its QAction*
    // argument.
    connect(mMenu, &QMenu::triggered, this, qOverload<QAction*>(&PreButtonEventFilter::menuItemSelected));
}

QString PreButtonEventFilter::sendWord() const {
    if (!mButton)
        return QString();
    switch (mButton->element) {
    case elem::kInputToMix:
        return QStringLiteral("MIX");
    case elem::kInputToMatrix:
    case elem::kMixToMatrix:
    case elem::kStereoToMatrix:
        return QStringLiteral("MATRIX");
    default:
        return QString();
    }
}

int PreButtonEventFilter::sendNumber() const {
    const int sends = mButton && mButton->element == elem::kInputToMix ? kMixSends : kMatrixSends;
    // Parameter 10 gives p = 6 and so send 3, while 5 is off the step of 3 and falls through to 1.
    const int p = mButton ? mButton->param - kFirstPosParam : -1;
    if (p >= 0 && p % kPosParamStep == 0 && p / kPosParamStep < sends)
        return p / kPosParamStep + 1;
    return 1;
}

QString PreButtonEventFilter::sourceName() const {
    CValueRangeProxy* notifier = channelNotifier();
    if (!notifier || !mButton)
        return QString();
    // The shown channel s chooses the kind of name, but the number in it comes from the button's
    // own channel b.
    const int s = notifier->getValue();
    const int b = mButton->channel;
    if (s < 0)
        return QString();
    if (s < kFirstStereoIn)
        return QStringLiteral("CH %1").arg(b + 1);
    // Two channels make one stereo input: b = 50 gives STIN2L and b = 51 gives STIN2R.
    if (s < kFirstMix)
        return QStringLiteral("STIN%1%2").arg((b - kFirstStereoIn) / 2 + 1).arg(b % 2 == 0 ? 'L' : 'R');
    if (s < kFirstMatrix)
        return QStringLiteral("MIX %1").arg(b + 1);
    if (s < kStereoL)
        return QStringLiteral("MATRIX %1").arg(b + 1);
    if (s == kStereoL)
        return QStringLiteral("ST L");
    if (s == kStereoR)
        return QStringLiteral("ST R");
    return s == kMonoCh ? QStringLiteral("MONO(C)") : QString();
}

bool PreButtonEventFilter::buildMenu() {
    if (!mMenu)
        return false;
    // Cleared before the early returns, so that a refused request leaves no entries from an
    // earlier channel.
    mMenu->clear();
    CValueRangeProxy* notifier = channelNotifier();
    if (!notifier)
        return false;
    const int channel = notifier->getValue();
    // A matrix's sends are the mixes' and outputs' own: nothing to switch from here.
    if (channel >= kFirstMatrix && channel < kStereoL)
        return false;
    const QString word = sendWord();
    for (int id = 0; id < kMenuEntries; ++id) {
        QString text = QString::fromLatin1(kMenuTexts[id]);
        // Two of the texts have no marker, and QString::arg prints a warning when it finds none.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(word);
        QAction* action = mMenu->addAction(text);
        action->setData(id);
    }
    return true;
}

bool PreButtonEventFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    // Requests from the keyboard are left alone; returning false lets the event go on to the
    // button.
    if (menuEvent->reason() != QContextMenuEvent::Mouse || !buildMenu())
        return false;
    mMenu->popup(menuEvent->globalPos());
    return true;
}

void PreButtonEventFilter::menuItemSelected(QAction* action) {
    if (!action || !mButton || !channelNotifier())
        return;
    const int id = action->data().toInt();
    const QString word = sendWord();
    // The three-string arg fills %1 to %3 in one pass and the second call fills %4, giving for
    // example "MIX SEND [ CH 5 : to MIX 3 ]".
    const QString title =
        QStringLiteral("%1 SEND [ %2 : to %3 %4 ]").arg(word, sourceName(), word).arg(sendNumber());
    const QString text = action->text() + QStringLiteral("\n\nAre you sure?");
    const QMessageBox::StandardButton answer = PlatformUi::current().messageBoxWithMinimumWidth(
        QMessageBox::Information, mButton, title, text, QMessageBox::Ok | QMessageBox::Cancel,
        QMessageBox::Cancel, QMessageBox::Cancel, kQuestionMinimumWidth);
    if (answer == QMessageBox::Ok)
        emit menuItemSelected(id, mButton);
}
