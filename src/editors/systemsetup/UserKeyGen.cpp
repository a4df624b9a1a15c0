/*
 * Lets the user fill in one user key and save it as a file. postInitialize() must come before
 * execute(): it binds the memory interface, loads the widgets and selects row 0. Selecting a
 * channel row reads its states into m_ha, m_processing and m_fader and shows them; a click on a
 * row button updates its array and writes the row back. Texts and access permissions wait in the
 * widgets until createKey() sends them through updateMemAPI(), and a refused password ends the
 * work before a file is asked for. The row handlers act on m_row, which must name the row on show.
 */
#include "UserKeyGen.h"

#include "CNameEditor.h"
#include "CUserKeyFile.h"
#include "CaptionFit.h"
#include "IMemAPI.h"
#include "K9Version.h"
#include "MemIds.h"
#include "PlatformUi.h"
#include "ToralIMemAPI.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr short kCreateKeyColumn = 2; // the create column of every permission element
// Where the passwords go: the key's own into its element, the administrator's to the key file.
constexpr int kPasswordInMemory = 0;
constexpr int kPasswordForKeyFile = 2;
// The key being made lives in the editor's memory until it is saved as a file: its values are
// stored without dirtying anything and never sent to the console.
constexpr IMemAPI::EPostAction kKeyWrite = IMemAPI::eNoPostAction;

// Looks the text up at run time in the dialog's own translation context, so the captions that the
// row table holds as plain C strings can be translated when a row is shown.
QString userKeyText(const char* source) {
    return QCoreApplication::translate("UserKeyGen", source);
}

int onOff(const QAbstractButton* button) {
    return button->isChecked() ? 1 : 0;
}

} // namespace

UserKeyGen::UserKeyGen(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    // This has to run first: the connections and init() below use the widgets it creates.
    setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
    connect(btn_ha, &QPushButton::clicked, this, &UserKeyGen::handle_ha_clicked);
    connect(btn_processing, &QPushButton::clicked, this, &UserKeyGen::handle_processing_clicked);
    connect(btn_fader_on, &QPushButton::clicked, this, &UserKeyGen::handle_fad_on_clicked);
    connect(btn_create, &QPushButton::clicked, this, &UserKeyGen::createKey);
    connect(btn_set_all, &QPushButton::clicked, this, &UserKeyGen::setAllClicked);
    connect(btn_clear_all, &QPushButton::clicked, this, &UserKeyGen::clearAllClicked);
    init();
}

// Defined here, where CUserKeyFile is a complete type: the header just declares the class, and the
// unique_ptr member cannot delete an incomplete one.
UserKeyGen::~UserKeyGen() = default;

void UserKeyGen::init() {
    m_memAPI = nullptr;
    m_row = 0;
    // The dialog is the parent and deletes the group. The button ids set below are row numbers, so
    // idClicked hands handle_chChanged() a row directly.
    m_channels = new QButtonGroup(this);
    m_channels->setExclusive(true);
    connect(m_channels, &QButtonGroup::idClicked, this, &UserKeyGen::handle_chChanged);
    // Button i is paired with table entry i, so permissionButtons must be filled in the table's
    // order; otherwise a button would set another permission.
    for (std::size_t i = 0; i < UserKeyTables::kPermissionCount; ++i) {
        const UserKeyTables::Permission& p = UserKeyTables::permissions()[i];
        m_permissions[permissionButtons[i]] = Address{p.element, p.channel, p.param};
    }
    for (int row = 0; row < UserKeyTables::kRowCount; ++row)
        m_channels->addButton(channelButtons[row], row);
}

void UserKeyGen::postInitialize(IMemAPI& memAPI) {
    if (m_memAPI)
        return;
    m_memAPI = &memAPI;
    // The key file is written by the memory interface's user key document: made here, so that a
    // key can be saved, and gone with the dialog.
    if (auto* toral = dynamic_cast<ToralIMemAPI*>(&memAPI))
        m_document = std::make_unique<CUserKeyFile>(toral);
    reloadMemAPI();
    // setChecked() makes no click and so no idClicked; the handler is called by hand to set up the
    // captions and states of row 0.
    channelButtons[0]->setChecked(true);
    handle_chChanged(0);
}

void UserKeyGen::execute() {
    CaptionFit::fitCaptions(this); // the window's fonts are final now
    exec();
}

// The outputs are preset, so a row outside the grid leaves three -1 elements and channel 0.
// Otherwise the run's offset is taken off: row 75 lies in the run from 72 with offset 72 and gives
// channel 3, while row 50 has offset 0 and gives channel 50.
bool UserKeyGen::getElement(int& haElement, int& processingElement, int& faderElement, int& channel,
                            int row) const {
    haElement = processingElement = faderElement = -1;
    channel = 0;
    const UserKeyTables::ChannelRows* run = UserKeyTables::runOf(row);
    if (!run)
        return false;
    haElement = run->haElement;
    processingElement = run->processingElement;
    faderElement = run->faderElement;
    channel = row - run->channelOffset;
    return true;
}

// Needs a bound m_memAPI, which both callers check. If the element reports 48 channels, channel 50
// becomes 50 % 48 = 2. A count of zero passes the channel through, since the remainder would
// divide by zero.
short UserKeyGen::elementChannel(int element, int channel) const {
    const int channels = m_memAPI->MAPI_getNumChannels(static_cast<short>(element), nullptr);
    return static_cast<short>(channels > 0 ? channel % channels : channel);
}

// A button the row lacks (element -1) reads as 0, so no call is made with a negative element.
int UserKeyGen::readRowState(int element, int channel) const {
    if (element < 0 || !m_memAPI)
        return 0;
    return m_memAPI->MAPI_getIndParam(static_cast<short>(element), kCreateKeyColumn,
                                      elementChannel(element, channel), false, nullptr);
}

// Replaces what setAllRows() left in the arrays for buttons the row lacks: after Set All m_ha[80]
// is 1, though row 80 has no such button, and selecting the row brings it back to 0.
void UserKeyGen::readRow(int row) {
    int ha = 0;
    int processing = 0;
    int fader = 0;
    int channel = 0;
    if (!getElement(ha, processing, fader, channel, row))
        return;
    m_ha[row] = readRowState(ha, channel);
    m_processing[row] = readRowState(processing, channel);
    m_fader[row] = readRowState(fader, channel);
}

// Takes the states from the arrays, not from the buttons, so callers must update the arrays first.
// All three are written even if one changed; elements of -1 are skipped.
void UserKeyGen::setMemAPIValue(int row) {
    int ha = 0;
    int processing = 0;
    int fader = 0;
    int channel = 0;
    if (!m_memAPI || !getElement(ha, processing, fader, channel, row))
        return;
    const std::pair<int, int> writes[] = {
        {ha, m_ha[row]}, {processing, m_processing[row]}, {fader, m_fader[row]}};
    for (const auto& [element, state] : writes)
        if (element >= 0)
            m_memAPI->MAPI_setIndParam(static_cast<short>(element), kCreateKeyColumn,
                                       elementChannel(element, channel), state, 0, kKeyWrite);
}

void UserKeyGen::handle_chChanged(int ch) {
    // The cast turns a negative id into a huge number, so one comparison rejects both -1 and 91.
    // It also ensures that runOf() below finds a run, as the table covers rows 0 to 90.
    if (static_cast<unsigned>(ch) >= static_cast<unsigned>(UserKeyTables::kRowCount))
        return;
    m_row = ch;
    const UserKeyTables::ChannelRows* run = UserKeyTables::runOf(ch);
    // Rows 80 to 82 have no text here; the previous caption stays but is not seen, because the
    // button is hidden below.
    if (run->haText)
        btn_ha->setText(userKeyText(run->haText));
    btn_processing->setText(userKeyText(run->processingText));
    // Visibility must be settled before set_by_one_click() runs: that method and
    // checkButtonState() use isHidden() to tell which buttons the row has.
    btn_ha->setHidden(run->haElement < 0);
    btn_fader_on->setHidden(run->faderElement < 0);
    readRow(ch);
    showRow();
    set_by_one_click();
}

void UserKeyGen::showRow() {
    // setChecked() does not emit clicked, so showing a row does not set off the handlers that
    // write to the memory.
    btn_ha->setChecked(m_ha[m_row] != 0);
    btn_processing->setChecked(m_processing[m_row] != 0);
    btn_fader_on->setChecked(m_fader[m_row] != 0);
}

// When clicked arrives the button has already toggled, so isChecked() gives the new state. The
// row's other two states are written again unchanged from their arrays.
void UserKeyGen::handle_ha_clicked() {
    m_ha[m_row] = onOff(btn_ha);
    setMemAPIValue(m_row);
}

void UserKeyGen::handle_processing_clicked() {
    m_processing[m_row] = onOff(btn_processing);
    setMemAPIValue(m_row);
}

void UserKeyGen::handle_fad_on_clicked() {
    m_fader[m_row] = onOff(btn_fader_on);
    setMemAPIValue(m_row);
}

// isHidden() follows the setHidden() calls of handle_chChanged() even while the dialog is not on
// screen; isVisible() would be false then.
bool UserKeyGen::checkButtonState() const {
    return btn_processing->isChecked() && (btn_ha->isHidden() || btn_ha->isChecked()) &&
           (btn_fader_on->isHidden() || btn_fader_on->isChecked());
}

// Runs at each row selection and acts if the one-click button is checked. With HA on, PROCESSING
// off and the fader on, checkButtonState() is false and all three become 1; clicking the same row
// again makes them 0.
void UserKeyGen::set_by_one_click() {
    if (!btn_set_by_one_click->isChecked())
        return;
    // The direction is fixed before the first setChecked() below changes what checkButtonState()
    // would answer.
    const bool on = !checkButtonState();
    const int state = on ? 1 : 0;
    if (!btn_ha->isHidden()) {
        btn_ha->setChecked(on);
        m_ha[m_row] = state;
    }
    btn_processing->setChecked(on);
    m_processing[m_row] = state;
    if (!btn_fader_on->isHidden()) {
        btn_fader_on->setChecked(on);
        m_fader[m_row] = state;
    }
    setMemAPIValue(m_row);
}

// The row buttons show just the current row, so they are set once after the loop; the other rows
// read their states from the memory when selected.
void UserKeyGen::setAllRows(int state) {
    for (int row = 0; row < UserKeyTables::kRowCount; ++row) {
        m_ha[row] = m_processing[row] = m_fader[row] = state;
        setMemAPIValue(row);
    }
    const bool on = state != 0;
    if (!btn_ha->isHidden())
        btn_ha->setChecked(on);
    btn_processing->setChecked(on);
    if (!btn_fader_on->isHidden())
        btn_fader_on->setChecked(on);
}

void UserKeyGen::setAllClicked() {
    setAllRows(1);
}

void UserKeyGen::clearAllClicked() {
    setAllRows(0);
}

void UserKeyGen::reloadMemAPI() {
    if (!m_memAPI)
        return;
    // The lock spans all the reads and is released by hand at the end: a return added in between
    // would leave it held.
    m_memAPI->MAPI_lock(true);
    reloadMemAPIChParams();
    reloadMemAPIStrings();
    for (const auto& [button, address] : m_permissions) {
        int value = 0;
        if (address.channel >= 0) {
            value =
                m_memAPI->MAPI_getIndParam(address.element, address.param, address.channel, false, nullptr);
        } else {
            // Channel -1 shows as checked if at least one channel is non-zero, and the loop stops
            // at the first. Channels 0, 0, 1 give a checked button, and the next Create then
            // writes 1 to all three.
            const int channels = m_memAPI->MAPI_getNumChannels(address.element, nullptr);
            for (int c = 0; c < channels && value == 0; ++c)
                value = m_memAPI->MAPI_getIndParam(address.element, address.param, static_cast<short>(c),
                                                   false, nullptr);
        }
        // A plain user's level is 2, so a test for non-zero would show that user as a power user.
        const bool powerUser = address.element == elem::kUK_UserLevel;
        button->setChecked(powerUser ? value == UserKeyTables::kPowerUserValue : value != 0);
    }
    m_memAPI->MAPI_lock(false);
}

void UserKeyGen::reloadMemAPIChParams() {
    for (int row = 0; row < UserKeyTables::kRowCount; ++row)
        readRow(row);
}

void UserKeyGen::reloadMemAPIStrings() {
    IMemAPIxtnd* xtnd = m_memAPI ? m_memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    if (!xtnd)
        return;
    // The index numbers here match those in updateMemAPIStrings(), so a reload shows what Create
    // stored; change both together.
    txt_comment->setText(xtnd->MAPI_getIndString(elem::kUK_Comment_Create, 0, 7, 0, nullptr));
    txt_user_name->setText(xtnd->MAPI_getIndString(elem::kUK_UserName_Create, 0, 1, 0, nullptr));
    txt_password->setText(
        xtnd->MAPI_getUserKeyPassword(elem::kUK_Password_Create, kPasswordInMemory, nullptr));
    // The stored password is confirmed already: the unchanged key is created again at once.
    txt_confirm_password->setText(txt_password->text());
    // The administrator password given at the last Create, which the memory keeps for key files:
    // Create on the unchanged dialog saves the same key again.
    txt_admin_password->setText(
        xtnd->MAPI_getUserKeyPassword(elem::kUK_Password_Admin, kPasswordForKeyFile, nullptr));
}

// Both passwords are tried even if the first is refused, and the administrator's code is reported
// ahead of the key's.
int UserKeyGen::updateMemAPIStrings() {
    IMemAPIxtnd* xtnd = m_memAPI ? m_memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    if (!xtnd)
        return 0;
    const unsigned flags = m_memAPI->MAPI_dirtyAllFlags(nullptr);
    xtnd->MAPI_setIndString(elem::kUK_Comment_Create, 0, 7, 0, txt_comment->text(), flags,
                            IMemAPI::eNoPostAction);
    xtnd->MAPI_setIndString(elem::kUK_UserName_Create, 0, 1, 0, txt_user_name->text(), flags,
                            IMemAPI::eNoPostAction);
    const int admin = xtnd->MAPI_setUserKeyPassword(elem::kUK_Password_Admin, txt_admin_password->text(),
                                                    kPasswordForKeyFile);
    const int key =
        xtnd->MAPI_setUserKeyPassword(elem::kUK_Password_Create, txt_password->text(), kPasswordInMemory);
    return admin != 0 ? admin : key;
}

int UserKeyGen::updateMemAPI() {
    if (!m_memAPI)
        return 0;
    m_memAPI->MAPI_lock(true);
    // A refusal does not stop the permissions below from being written; the code is kept and
    // returned after the unlock.
    const int code = updateMemAPIStrings();
    for (const auto& [button, address] : m_permissions) {
        int value = onOff(button);
        // Unchecked gives 0 + 2 = 2 and checked 1 + 2 = 3, the reverse of the comparison in
        // reloadMemAPI().
        if (address.element == elem::kUK_UserLevel)
            value += UserKeyTables::kPlainUserValue;
        if (address.channel >= 0) {
            m_memAPI->MAPI_setIndParam(address.element, address.param, address.channel, value, 0, kKeyWrite);
            continue;
        }
        for (int c = 0; c < m_memAPI->MAPI_getNumChannels(address.element, nullptr); ++c)
            m_memAPI->MAPI_setIndParam(address.element, address.param, static_cast<short>(c), value, 0,
                                       kKeyWrite);
    }
    m_memAPI->MAPI_lock(false);
    return code;
}

void UserKeyGen::createKey() {
    // Compared before anything is stored, so a mismatch leaves the memory as it was.
    if (txt_password->text() != txt_confirm_password->text()) {
        const QString title = userKeyText("Confirm Password");
        PlatformUi::current().messageBoxWithMinimumWidth(
            QMessageBox::Warning, this, title, userKeyText("Wrong Password!"), QMessageBox::Ok,
            QMessageBox::Ok, QMessageBox::Ok, PlatformUi::widthForTitle(this, title));
        return;
    }
    // The lock taken inside is released on return, so this dialog does not hold it while a message
    // box or the save dialog waits.
    const int code = updateMemAPI();
    if (code != 0) {
        // A key whose password the memory refused would not open for its user: no file.
        showError(code);
        return;
    }
    // updateMemAPI() also answers 0 when no interface is bound; that case ends here.
    if (!m_memAPI)
        return;
    // A cancelled save dialog stays silent; the document reports a failed write itself. A written
    // key is said, so that the user knows the file is there before handing it on.
    IMemAPIxtnd* xtnd = m_memAPI->MAPI_xtndInterface(nullptr);
    if (xtnd && xtnd->MAPI_createUserKey(this) == 0) {
        const QString title = QStringLiteral(K9RX_PROGRAM_TITLE);
        PlatformUi::current().messageBoxWithMinimumWidth(
            QMessageBox::Information, this, title, userKeyText("The user key file has been saved."),
            QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, PlatformUi::widthForTitle(this, title));
    }
}

void UserKeyGen::showError(int code) {
    QString text;
    if (m_memAPI)
        m_memAPI->MAPI_translateErrorCode(code, &text);
    PlatformUi::current().messageBox(QMessageBox::Critical, this, userKeyText("Error"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}
