// The Re-Synchronize form: direction and contents of a whole-console synchronisation. It also
// carries the selection and direction of a partial run, which the memory interface sets.
#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QFrame;
class QGroupBox;
class QPushButton;
class QRadioButton;

// The two recall values are also Qt properties, so they can be set by name through
// QObject::setProperty(). The form only stores them; none of its own code acts on them.
class askUser2Sync : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool recall_upload READ recall_upload WRITE setrecall_upload)
    Q_PROPERTY(qulonglong recall_selective READ recall_selective WRITE setrecall_selective)
public:
    // Used as button ids in m_direction, so the values must stay distinct and must avoid -1, which
    // QButtonGroup reports when nothing is checked.
    enum Direction { kConsoleToPc = 0, kPcToConsole = 1 };
    static constexpr int kWidth = 432;
    static constexpr int kHeight = 150;

    askUser2Sync(QWidget* parent, Qt::WindowFlags flags);

    bool recall_upload() const { return m_recallUpload; }
    qulonglong recall_selective() const { return m_recallSelective; }

    // Created by buildForm() and deleted by Qt together with the dialog, so these pointers last no
    // longer than it does.
    QPushButton* ok_item = nullptr;
    QPushButton* cancel_item = nullptr;
    QFrame* frame4 = nullptr;
    QCheckBox* fastsync_item = nullptr;
    QGroupBox* groupBox3 = nullptr;
    QCheckBox* stageBoxSetup_item = nullptr;
    QCheckBox* allLibs_item = nullptr;
    QGroupBox* direction_item_Frame = nullptr;
    QRadioButton* console2pc_item = nullptr;
    QRadioButton* pc2console_item = nullptr;

public slots:
    void setrecall_upload(bool bv) { m_recallUpload = bv; }
    void setrecall_selective(qulonglong refCon) { m_recallSelective = refCon; }
    // Does nothing here; being virtual, a connection to this slot reaches a derived class's
    // override.
    virtual void handle_MPProgress() {}

protected:
    QButtonGroup* directionGroup() const { return m_direction; }

private:
    void buildForm();

    bool m_recallUpload = false;
    qulonglong m_recallSelective = 0;
    QButtonGroup* m_direction = nullptr;
};
