// The Create User Key dialog: one console user's key, kept in the memory's create column of the
// user-key elements. Channel permissions are written the moment they change; the name, comment,
// passwords and access permissions when Create is pressed, which then saves a user key file.
#pragma once

#include "Ui_UserKeyGen.h"

#include <QDialog>

#include <map>
#include <memory>

class CUserKeyFile;
class IMemAPI;
class QAbstractButton;
class QButtonGroup;

class UserKeyGen : public QDialog, public Ui_UserKeyGen {
    Q_OBJECT
public:
    // The user-key parameter a permission button stands for; channel -1: every channel.
    struct Address {
        short element;
        short channel;
        short param;
    };

    UserKeyGen(QWidget* parent = nullptr, const char* name = nullptr, bool modal = true,
               Qt::WindowFlags flags = {});
    ~UserKeyGen() override;

    // Takes the memory interface and loads the dialog; only the first call acts.
    virtual void postInitialize(IMemAPI& memAPI);

    // The elements of a row's three buttons (-1 where the row has none) and the row's channel;
    // false for a row outside the grid.
    bool getElement(int& haElement, int& processingElement, int& faderElement, int& channel, int row) const;
    // True when every visible row button is checked.
    bool checkButtonState() const;
    // Writes the three states of a row to the memory.
    void setMemAPIValue(int row);

    IMemAPI* memAPI() const { return m_memAPI; }
    int currentRow() const { return m_row; }
    QButtonGroup* channelGroup() const { return m_channels; }
    const std::map<QAbstractButton*, Address>& permissionMap() const { return m_permissions; }

public slots:
    virtual void execute();
    virtual void handle_chChanged(int ch);
    virtual void createKey();
    virtual void handle_ha_clicked();
    virtual void handle_processing_clicked();
    virtual void handle_fad_on_clicked();
    virtual void set_by_one_click();
    virtual void setAllClicked();
    virtual void clearAllClicked();

protected:
    virtual void reloadMemAPI();
    // Stores the text fields and the access permissions; answers the first refusal of a password
    // store, 0 when both were taken.
    virtual int updateMemAPI();
    virtual void reloadMemAPIChParams();
    virtual void reloadMemAPIStrings();
    virtual int updateMemAPIStrings();

private:
    void init();
    // The channel of an element to use for a row's channel: the element's own count wraps it, so
    // an element with fewer channels than the rows that share it is never read past its end.
    short elementChannel(int element, int channel) const;
    int readRowState(int element, int channel) const;
    void readRow(int row);
    void setAllRows(int state);
    void showRow();
    void showError(int code);

    IMemAPI* m_memAPI = nullptr;
    int m_row = 0;
    int m_ha[UserKeyTables::kRowCount] = {};
    int m_processing[UserKeyTables::kRowCount] = {};
    int m_fader[UserKeyTables::kRowCount] = {};
    QButtonGroup* m_channels = nullptr;
    std::map<QAbstractButton*, Address> m_permissions;
    // The user key document that asks for the file name and writes the file, while the dialog is
    // bound to a memory interface of the program.
    std::unique_ptr<CUserKeyFile> m_document;
};
