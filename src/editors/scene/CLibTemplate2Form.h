// The form of the scene memory page: the file section with its name display and four file
// buttons, the file side and the console side each with a left and a right list, their headers
// and outer scroll bars, and the five operation buttons.
#pragma once

class CFrame;
class CLabelDisplay;
class COnOffButton;
class ListView;
class ListViewHeader;
class QGridLayout;
class QLabel;
class QScrollBar;
class QWidget;

constexpr int kScenePageWidth = 843;
constexpr int kScenePageHeight = 567;
constexpr int kScenePageMinimumHeight = 576;
constexpr int kSceneLeftListWidth = 157;

class Ui_CLibTemplate2 {
public:
    void setupUi(QWidget* page);

    QGridLayout* gridLayout = nullptr;
    CFrame* frame12 = nullptr;
    CLabelDisplay* lblDisplay = nullptr;
    COnOffButton* onoffFileOpen = nullptr;
    COnOffButton* onoffFileClose = nullptr;
    COnOffButton* onoffFileSave = nullptr;
    COnOffButton* onoffFileSaveAs = nullptr;
    QLabel* pixmapLabel2 = nullptr;
    QLabel* pixmapLabel2_2 = nullptr;
    CFrame* frame13 = nullptr;
    CFrame* frame3 = nullptr;
    ListViewHeader* cListFileHeader = nullptr;
    ListViewHeader* cListFileHeader2 = nullptr;
    ListView* cListFile = nullptr;
    ListView* cListFile2 = nullptr;
    QScrollBar* sbFileListView = nullptr;
    QScrollBar* hsbFileListView = nullptr;
    ListViewHeader* cListInternalHeader = nullptr;
    ListViewHeader* cListInternalHeader2 = nullptr;
    ListView* cListInternal = nullptr;
    ListView* cListInternal2 = nullptr;
    QScrollBar* sbInternalDataListView = nullptr;
    QScrollBar* hsbInternalDataListView = nullptr;
    CFrame* frame14 = nullptr;
    COnOffButton* onoffStore = nullptr;
    COnOffButton* onoffRecall = nullptr;
    COnOffButton* onoffClear = nullptr;
    COnOffButton* onoffUndo = nullptr;
    COnOffButton* onoffProtect = nullptr;
};

namespace Ui {
class CLibTemplate2 : public Ui_CLibTemplate2 {};
} // namespace Ui
