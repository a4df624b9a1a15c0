// The Selected Channel form and its generated send cells, without a memory interface: what each
// widget is, where it lies, the addresses it carries, and the paired-widget handlers.
#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "NS_LookupUtility.h"
#include "Pair.h"
#include "QtTestApp.h"
#include "SendCellGenerators.h"
#include "selectedChannelIEditorExtensions.h"

#include <QFrame>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// Builds a new form for each test, with null for its three pointer arguments, so a widget hidden
// in one test is back in the next. The form is built but not shown, so the tests read geometry,
// properties and explicit hide flags, not on-screen visibility.
class SelectedChannelFormTest : public ::testing::Test, public TestAppFirst {
protected:
    // The unique_ptr owns the form although Qt::WA_DeleteOnClose is passed too. A test must not
    // close it: a window with that attribute deletes itself on close, and the pointer would delete
    // it again.
    void SetUp() override {
        form = std::make_unique<selectedChannelIEditorExtensions>(false, nullptr, nullptr, nullptr,
                                                                  Qt::WA_DeleteOnClose);
    }
    // The search covers the whole tree below the form and gives null when no widget has the name.
    // Mix, matrix and stereo/mono cells reuse names such as onButton_1, so those are looked up
    // inside their own cell instead.
    QWidget* widget(const char* name) const { return form->findChild<QWidget*>(QString::fromLatin1(name)); }
    // mapTo() adds up the offsets of every parent as far as the form, so the result does not
    // depend on how deeply a widget is nested. The widget has to lie inside the form.
    QRect inWindow(QWidget* w) const { return QRect(w->mapTo(form.get(), QPoint(0, 0)), w->size()); }
    // Brings every picture to one format, because QImage treats images of different formats as
    // unequal. At four bytes a pixel the rows have no padding, so the raw bytes can serve as map
    // keys in the picture tests.
    static QImage pixels(const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); }

    std::unique_ptr<selectedChannelIEditorExtensions> form;
};

// One expected widget. The sentinels null, -1 and 0 switch a single check off for that row; class
// name and address are compared in every row.
struct WidgetRow {
    const char* name;
    const char* className;
    const char* image; // the strip's image property, or null
    int frames;        // nSubImages, or -1 where the class has none
    // Zero only skips the comparison. insertPosPopup has 0 here although it is a CPopup like
    // ch_popup, whose table is checked.
    int table;         // tableId, or 0 where the class has none
    // An empty string is a real expectation: the widget must carry no address of its own.
    const char* address;
};

TEST_F(SelectedChannelFormTest, WidgetsAreAsTheFormLists) {
    // Adjacent string literals are joined before the comparison, so an address broken over two
    // lines, even in the middle of a word, is still one string.
    const WidgetRow rows[] = {
        {"channelSelectPopup", "CPopup", "btn_select", 2, 23, ""},
        {"ch_popup", "CPopup", "icon", 1, 1010,
         "FEkIconInputChannel/kIconID;10FEkIconMixChannel/kIconID;08FEkIconMatrixChannel/"
         "kIconID;03FEkIconStereoChan"
         "nel/kIconID"},
        {"csInPatchPopup", "CPopup", nullptr, -1, 15, "FEkPatchInInput/kPatchIn;"},
        {"csLibraryButton", "COnOffButton", "btn_library", 2, 0, ""},
        {"onof48v", "COnOffButton", "btn_+48", 4, 0, "FEkBackupInputHA/kHAPhantom"},
        {"HADial", "CHADial", "knob_ha_61", 61, -3, "FEkBackupInputHA/kHAGain"},
        {"phaseOnOff", "COnOffButton", "btn_phase", 4, 0, "FEkInputPhase/kPhase"},
        {"FrequencyLabel", "StateDisplayWidget", "txt_frequency", 2, 0, ""},
        {"ModeLCR", "COnOffButton", "btn_lcr_l", 3, 0,
         "FEkInputStMonoLCR/kStMonoLCR;10FEkMixStMonoLCR/kStMonoLCR"},
        {"PanBalanceLabel", "StateDisplayWidget", "txt_pan_balance", 3, 0, ""},
        {"BalanceDial", "CDial", "knob_dyna_att_61", 61, 2,
         "FE;10FEkMixBalance/kBalance;08FEkMatrixBalance/kBalance;02FEkStereoBalance/kBalance"},
        {"MixMatrixLabel", "StateDisplayWidget", "txt_mix_matrix", 3, 0, ""},
        {"insertPosPopup", "CPopup", nullptr, -1, 0,
         "FEkInputInsert/kInsertLocation;10FEkMixInsert/kInsertLocation;08FEkMatrixInsert/"
         "kInsertLocation;03FEkStere"
         "oInsert/kInsertLocation"},
        {"DirectDial", "CDial", "knob_dyna_att_61", 61, 3, "FEkInputDirectOut/kDirectOutLevel"},
        {"DirectPopup", "CPopup", nullptr, -1, 115, ""},
        {"faderOn", "COnOffButton", "btn_fader_on", 3, 0,
         "FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn;08FEkMatrixOn/kChannelOn;03FEkStereoOn/kChannelOn"},
        {"dca_5", "COnOffButton", "btn_dca5", 3, 0, "FEkInputDCA/kDCAAssign5"},
        {"mute_8", "COnOffButton", "btn_mute8", 3, 0,
         "FEkInputMute/kMuteAssign8;10FEkMixGroup/kMuteAssign8;08FEkMatrixGroup/"
         "kMuteAssign8;03FEkStereoGroup/kMuteAs"
         "sign8"},
        {"eqShelfHigh", "COnOffButton", "btn_shelveng_h", 4, 0,
         "FEkInputEQ/kEQ4Type;10FEkMixEQ/kEQ4Type;08FEkMatrixEQ/kEQ4Type;03FEkStereoEQ/kEQ4Type"},
        {"eqHPF", "COnOffButton", "btn_high_pass", 3, 0,
         "FEkInputEQ;10FEkMixEQ/kEQ1Type;08FEkMatrixEQ/kEQ1Type;03FEkStereoEQ/kEQ1Type"},
        {"eqG_3", "CDial", "knob_eq_61", 61, -5,
         "FEkInputEQ/kEQ3G;10FEkMixEQ/kEQ3G;08FEkMatrixEQ/kEQ3G;03FEkStereoEQ/kEQ3G"},
        {"eqQ_4", "CDial", "knob_eq_61", 61, 9,
         "FEkInputEQ/kEQ4Q;10FEkMixEQ/kEQ4Q;08FEkMatrixEQ/kEQ4Q;03FEkStereoEQ/kEQ4Q"},
        {"gateRangeDial", "CDial", "knob_dyna_att_61", 61, -9, "FEkInputDynamics1/kDynaRange"},
        {"gateDecayKneeWidthLabel", "StateDisplayWidget", "txt_decay", 3, 0, ""},
        {"gateFIlterQ", "CDial", "knob_dyna_filter_61", 61, 109, "FEkInputDynamics1/kDynaFilterQ"},
        {"gateCue", "COnOffButton", "btn_cue", 4, 0, "FEkSetupCueKeyIn/kCueOn"},
        {"compRatio", "CDial", "knob_dyna_att_61", 61, 6, ""},
        {"compLevelInMeterL", "CMeter", nullptr, -1, 0, "FCkMeterInput/kMeterInPostDYN1"},
        {"compKeyInPopup", "CPopup", nullptr, -1, 25, "FEkInputDynamics2/kDynaKeyIn"},
    };
    for (const WidgetRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = widget(row.name);
        // Ends the whole test, not just this row, since everything below dereferences the widget.
        // Rows after a name that is not found go unchecked until it is found again.
        ASSERT_NE(w, nullptr);
        // className() gives the most derived class that has its own meta-object, so HADial must be
        // a CHADial here; being some kind of CDial is not enough.
        EXPECT_STREQ(w->metaObject()->className(), row.className);
        if (row.image) {
            // The row's short name is the middle of the resource path: "btn_select" becomes
            // ":/img/k9rx_slch_btn_select.png".
            const QString path = QStringLiteral(":/img/k9rx_slch_%1.png").arg(QLatin1String(row.image));
            const QImage expected = pixels(QPixmap(path));
            // Two null images compare equal, so a mistyped path together with a widget that has no
            // picture would pass the next line without this guard.
            ASSERT_FALSE(expected.isNull()) << path.toStdString();
            EXPECT_EQ(pixels(w->property("combinedImage").value<QPixmap>()), expected);
        }
        if (row.frames >= 0) {
            EXPECT_EQ(w->property("nSubImages").toInt(), row.frames);
        }
        if (row.table != 0) {
            EXPECT_EQ(w->property("tableId").toInt(), row.table);
        }
        EXPECT_EQ(w->property("namedAddress").toString(), QString::fromLatin1(row.address));
    }
    // Knobs with their displays: a typed number moves only the knobs that take one.
    EXPECT_TRUE(qobject_cast<CLabelDisplay*>(widget("eqAttDisplay"))->editable());
    EXPECT_FALSE(qobject_cast<CLabelDisplay*>(widget("gateThresholdDisplay"))->editable());
    EXPECT_EQ(qobject_cast<CLabelDisplay*>(widget("faderFaderDisplay"))->editFormat(),
              QStringLiteral("%.2f"));
    EXPECT_EQ(qobject_cast<CLabelDisplay*>(widget("eqQ_2Display"))->editFormat(), QStringLiteral("%.2f"));
    EXPECT_EQ(qobject_cast<CPopup*>(widget("DirectPointPopup"))->labels(),
              QStringLiteral("PRE HPF;PRE EQ;PRE FADER;POST ON"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Selected Channel"));
    EXPECT_EQ(form->size(), QSize(825, 615));
}

TEST_F(SelectedChannelFormTest, SectionsEqualiserRowsAndDynamicsGridLieWhereTheFormPutsThem) {
    // Each rectangle is x, y, width and height in form coordinates. The right-hand sections stack
    // in one column from x = 480: gateGroup covers y 0 to 211 and compGroup starts at 213.
    const std::pair<const char*, QRect> sections[] = {
        {"HAGroup", {261, 9, 55, 52}},           {"phaseGroup", {350, 9, 25, 40}},
        {"hpfGroup", {410, 9, 55, 63}},          {"ToStereoMonoLabel", {247, 79, 232, 10}},
        {"ModeGroup", {305, 101, 117, 28}},      {"ModePanGroup", {261, 147, 55, 52}},
        {"ModeBalance", {335, 147, 55, 52}},     {"ModeCSR", {410, 147, 55, 52}},
        {"MixMatrixLabel", {2, 113, 244, 10}},   {"gateGroup", {480, 0, 345, 212}},
        {"compGroup", {480, 213, 350, 190}},     {"insertGroup", {480, 416, 200, 85}},
        {"directoutGroup", {480, 510, 200, 65}}, {"dcaGroup", {687, 429, 24, 155}},
        {"muteGroup", {720, 460, 30, 130}},      {"Equalizer", {272, 246, 191, 89}},
        {"eq4_Group", {346, 375, 33, 40}},       {"eq1_Group", {346, 516, 33, 40}},
        {"gateGainGroup", {779, 80, 33, 50}},    {"gateFilterGroup", {703, 140, 110, 72}},
        {"compKneeGroup", {779, 243, 33, 50}},   {"compAttackGroup", {699, 295, 33, 50}}};
    for (const auto& [name, rect] : sections) {
        ASSERT_NE(widget(name), nullptr) << name;
        EXPECT_EQ(inWindow(widget(name)), rect) << name;
    }
    // Shared places: the later widget lies over the earlier one.
    for (const auto& [below, above] :
         {std::pair{"PanST", "PanLCR"}, std::pair{"insertOutOutPopup", "insertOutInPopup"},
          std::pair{"NameEditLabel", "ch_name"}, std::pair{"csOutPatchPopup", "csInPatchPopup"},
          std::pair{"gateCurve", "gateCompCurve"}}) {
        QWidget* b = widget(below);
        QWidget* a = widget(above);
        EXPECT_EQ(inWindow(a), inWindow(b)) << above;
        // Qt paints siblings in the order of this list, so a later index means lying on top. If
        // the upper widget had another parent its index would be -1 and the comparison would fail
        // as well.
        const QObjectList siblings = b->parent()->children();
        EXPECT_LT(siblings.indexOf(b), siblings.indexOf(a)) << above;
    }

    const int rows[4] = {375, 422, 469, 516};
    for (int band = 1; band <= 4; ++band) {
        // The rows run from top to bottom while the bands count from the bottom up: band 4 takes
        // rows[0], 375, and band 1 takes rows[3], 516.
        const int y = rows[4 - band];
        for (const auto& [prefix, x] :
             {std::pair{"eqQ_", 350}, std::pair{"eqF_", 392}, std::pair{"eqG_", 434}}) {
            const QByteArray name = prefix + QByteArray::number(band);
            SCOPED_TRACE(name.constData());
            EXPECT_EQ(inWindow(widget(name.constData())), QRect(x, y, 25, 25));
            // The display is 33 wide under a knob 25 wide, so starting 4 to the left centres it.
            // For eqQ_3 the knob is at (350, 422) and the display at (346, 450), 3 pixels below
            // the knob's lower edge.
            EXPECT_EQ(inWindow(widget((name + "Display").constData())), QRect(x - 4, y + 28, 33, 9));
        }
    }
    // The attenuator continues the gain column one row step further down: 516 + 47 = 563.
    EXPECT_EQ(inWindow(widget("eqAtt")), QRect(434, 563, 25, 25));

    // One knob's cell in a dynamics section; column and row are indices into the two arrays of
    // pixel positions below, not pixels.
    struct Grid {
        const char* knob;
        int column;
        int row;
    };
    const int columns[3] = {223, 263, 303};
    const int gridRows[2] = {31, 84};
    // Both sections share one grid, except that the compressor's lies dy = 1 pixel lower.
    // gateGainDial in column 2, row 1 is expected at (303, 84), compGain at (303, 85).
    for (const auto& [group, knobs, dy] : {std::tuple{"gateGroup",
                                                      std::vector<Grid>{{"gateThresholdDial", 0, 0},
                                                                        {"gateRangeDial", 1, 0},
                                                                        {"gateDecayDial", 2, 0},
                                                                        {"gateAttackDial", 0, 1},
                                                                        {"gateHoldDial", 1, 1},
                                                                        {"gateGainDial", 2, 1}},
                                                      0},
                                           std::tuple{"compGroup",
                                                      std::vector<Grid>{{"compThreshold", 0, 0},
                                                                        {"compRatio", 1, 0},
                                                                        {"compKnee", 2, 0},
                                                                        {"compAttack", 0, 1},
                                                                        {"compRelease", 1, 1},
                                                                        {"compGain", 2, 1}},
                                                      1}}) {
        QWidget* section = widget(group);
        for (const Grid& g : knobs) {
            QWidget* k = widget(g.knob);
            SCOPED_TRACE(g.knob);
            // Measured from the section, not the form, so moving a whole section leaves these
            // numbers valid. mapTo() needs the section to be an ancestor of the knob.
            EXPECT_EQ(k->mapTo(section, QPoint(0, 0)), QPoint(columns[g.column], gridRows[g.row] + dy));
            EXPECT_EQ(k->size(), QSize(25, 25));
        }
    }
}

// The parts of one entry of a named address: channel digits, element, mark and parameter.
struct Entry {
    QString element;
    QString parameter;
};

// Splits an address at its semicolons and strips the digits.
// "FEkInputOn/kChannelOn;10FEkMixOn/kChannelOn" gives {kInputOn, kChannelOn} and {kMixOn,
// kChannelOn}: two characters go from the first entry and four, "10FE", from the second.
std::vector<Entry> entriesOf(const QString& address) {
    std::vector<Entry> entries;
    const QStringList parts = address.split(QLatin1Char(';'));
    for (int i = 0; i < parts.size(); ++i) {
        QString text = parts[i];
        // A closing semicolon leaves an empty last part that is no entry. An empty part elsewhere
        // is kept and yields an entry with neither element nor parameter.
        if (text.isEmpty() && i == parts.size() - 1)
            break;
        // Further entries carry their channel count first; every entry its channel code.
        text = text.mid(i == 0 ? 2 : 4);
        const int slash = text.indexOf(QLatin1Char('/'));
        Entry e{slash < 0 ? text : text.left(slash), slash < 0 ? QString() : text.mid(slash + 1)};
        // The mark in front of a parameter is not part of its name: "@kMatrix1On" has to be looked
        // up as "kMatrix1On".
        if (e.parameter.startsWith(QLatin1Char('@')) || e.parameter.startsWith(QLatin1Char('#')))
            e.parameter.remove(0, 1);
        entries.push_back(e);
    }
    return entries;
}

TEST_F(SelectedChannelFormTest, EveryAddressNamesExistingElementsAndParameters) {
    // Paired with the Release() at the end of the test. The checks in between are all EXPECT_,
    // which go on after a failure; an ASSERT_ there would return and leave the reference held.
    NS_LookupUtility::AddRef();
    // By design an entry may name an element alone (the graph, the input entry of eqHPF, the
    // stereo/mono cells' input and mix entries) or nothing at all ("FE" alone).
    const QSet<QString> elementsAlone{QStringLiteral("kInputEQ"),       QStringLiteral("kMixEQ"),
                                      QStringLiteral("kMatrixEQ"),      QStringLiteral("kStereoEQ"),
                                      QStringLiteral("kInputToMatrix"), QStringLiteral("kMixToMatrix")};
    int checked = 0;
    // Goes through every object below the form, generated send cells included. An object without
    // the property gives an invalid QVariant, hence an empty string, and is skipped.
    for (QObject* o : form->findChildren<QObject*>()) {
        const QString address = o->property("namedAddress").toString();
        if (address.isEmpty())
            continue;
        SCOPED_TRACE(o->objectName().toStdString() + ": " + address.toStdString());
        // Two upper-case hex digits open the first entry and four open each further one; element,
        // mark and parameter are optional, as is a last semicolon.
        // "FEkInputToMix/kMix1On;10FE;0800kMixToMatrix/@kMatrix1On;03FE;" fits, with two entries
        // that hold digits only.
        const QRegularExpression grammar(
            QStringLiteral("^[0-9A-F]{2}[A-Za-z0-9]*(/[@#]?[A-Za-z0-9]+)?(;[0-9A-F]{4}[A-Za-z0-9]*(/"
                           "[@#]?[A-Za-z0-9]+)?)*;?$"));
        EXPECT_TRUE(grammar.match(address).hasMatch());
        for (const Entry& e : entriesOf(address)) {
            if (e.element.isEmpty())
                continue;
            if (e.parameter.isEmpty()) {
                EXPECT_TRUE(elementsAlone.contains(e.element)) << e.element.toStdString();
                continue;
            }
            // Only the return value matters: it tells whether the element and parameter names
            // exist together. What is written to found is not used.
            NS_LookupUtility::element_s found{0, 0};
            EXPECT_TRUE(NS_LookupUtility::lookup(found, e.element.toLatin1().constData(),
                                                 e.parameter.toLatin1().constData()))
                << e.element.toStdString() << "/" << e.parameter.toStdString();
            ++checked;
        }
    }
    // Keeps the test from passing on nothing, for instance if the property were renamed and every
    // address read as empty. Entries without a parameter do not count towards the total.
    EXPECT_GT(checked, 300);
    NS_LookupUtility::Release();
}

TEST_F(SelectedChannelFormTest, SendCellsAreGeneratedWithTheirNamesPlacesAndAddresses) {
    // The sizes fit cells of 67 by 48 on a row step of 62: eight rows need 7 * 62 + 48 = 482,
    // three rows 2 * 62 + 48 = 172, and two mix columns with a gap of 8 need 142.
    EXPECT_EQ(form->mixSendGroup()->geometry(), QRect(8, 128, 142, 482));
    EXPECT_EQ(form->matrixSendGroup()->geometry(), QRect(170, 128, 67, 482));
    // Same top left corner as the matrix group: the two groups share one place in the window.
    EXPECT_EQ(form->stMonoSendGroup()->geometry(), QRect(170, 128, 67, 172));
    // The sizes are asserted because the lines below index the lists directly, up to at(15) for
    // the mixes.
    ASSERT_EQ(form->mixCells().size(), 16);
    ASSERT_EQ(form->matrixCells().size(), 8);
    ASSERT_EQ(form->stMonoCells().size(), 3);
    EXPECT_EQ(form->mixPairLabels().size(), 8);
    EXPECT_EQ(form->matrixPairLabels().size(), 4);

    // Spells out the object names cell by cell, because they follow no single pattern: the matrix
    // and stereo/mono numbers begin with a capital M, their dials with a small one, and
    // findChild() is case sensitive.
    struct CellCase {
        QWidget* cell;
        QString frame;
        QString number;
        QString knob;
        QString display;
        int n;
    };
    const CellCase cells[] = {
        {form->mixCells().at(0), "mixDialFrame_1", "mixDialNumber_1", "mixDial_1", "mixDialDisplay_1", 1},
        {form->mixCells().at(11), "mixDialFrame_12", "mixDialNumber_12", "mixDial_12", "mixDialDisplay_12",
         12},
        {form->matrixCells().at(2), "matrixDialFrame_3", "MatrixDialNumber_3", "matrixDial_3",
         "matrixDialDisplay_3", 3},
        {form->stMonoCells().at(2), "matrixStMonoDialFrame_3", "MatrixStMonoDialNumber_3",
         "matrixStMonoDial_3", "matrixStMonoDialDisplay_3", 3}};
    for (const CellCase& c : cells) {
        SCOPED_TRACE(c.frame.toStdString());
        EXPECT_EQ(c.cell->objectName(), c.frame);
        EXPECT_EQ(c.cell->size(), QSize(67, 48));
        EXPECT_NE(c.cell->findChild<QFrame*>(c.number), nullptr);
        EXPECT_NE(c.cell->findChild<CDial*>(c.knob), nullptr);
        EXPECT_NE(c.cell->findChild<CLabelDisplay*>(c.display), nullptr);
        for (const char* pattern : {"onButton_%1", "preButton_%1"})
            EXPECT_NE(c.cell->findChild<COnOffButton*>(QString::fromLatin1(pattern).arg(c.n)), nullptr);
        EXPECT_NE(c.cell->findChild<QWidget*>(QStringLiteral("chName_%1").arg(c.n)), nullptr);
    }
    // Looks inside the given cell and uses the result unchecked, so the name must exist there.
    auto address = [](QWidget* cell, const QString& name) {
        return cell->findChild<QWidget*>(name)->property("namedAddress").toString();
    };
    EXPECT_EQ(address(form->mixCells().at(0), "onButton_1"),
              QStringLiteral("FEkInputToMix/kMix1On;10FE;0800kMixToMatrix/@kMatrix1On;03FE;"));
    // The fixed "FE" of the input entry stays, while the 08 entry carries the cell: mix 12 is
    // written as 12 - 1 = 11, or 0B, and the parameter remains kMatrix1On.
    EXPECT_EQ(address(form->mixCells().at(11), "onButton_12"),
              QStringLiteral("FEkInputToMix/kMix12On;10FE;080BkMixToMatrix/@kMatrix1On;03FE;"));
    EXPECT_EQ(address(form->mixCells().at(15), "mixDial_16"),
              QStringLiteral("FEkInputToMix/kMix16Level;10FE;080FkMixToMatrix/@kMatrix1Level;03FE;"));
    EXPECT_EQ(address(form->matrixCells().at(2), "matrixDial_3"),
              QStringLiteral(
                  "FEkInputToMatrix/kMatrix3Level;10FEkMixToMatrix/kMatrix3Level;08FE;03FEkStereoToMatrix/"
                  "kMatrix3Level"));
    // Stereo/mono cells name no parameter for inputs and mixes. In the 08 entry the third cell is
    // channel 02 of kStereoToMatrix.
    EXPECT_EQ(address(form->stMonoCells().at(2), "preButton_3"),
              QStringLiteral("FEkInputToMatrix;10FEkMixToMatrix;0802kStereoToMatrix/@kMatrix1Pos"));

    // Mirrored mix cells: the numbers face each other across the pair label in the gap.
    EXPECT_EQ(form->mixCells().at(0)->findChild<QFrame*>("mixDialNumber_1")->geometry(), QRect(56, 8, 11, 9));
    EXPECT_EQ(form->mixCells().at(1)->findChild<QFrame*>("mixDialNumber_2")->geometry(), QRect(0, 8, 11, 9));
    EXPECT_EQ(form->mixCells().at(1)->findChild<CDial*>("mixDial_2")->geometry(), QRect(14, 1, 25, 25));
    EXPECT_EQ(form->mixCells().at(1)->geometry(), QRect(75, 0, 67, 48));
    EXPECT_EQ(form->mixPairLabels().at(0)->geometry(), QRect(68, 8, 7, 9));
    EXPECT_EQ(form->matrixPairLabels().at(0)->geometry(), QRect(3, 62 - 23, 7, 9));
    // PRE buttons of mix and matrix cells carry the menu's filter; the stereo/mono ones none.
    EXPECT_EQ(form->stMonoCells().at(0)->findChild<COnOffButton*>("preButton_1")->children().size(), 0);
    EXPECT_GT(form->mixCells().at(0)->findChild<COnOffButton*>("preButton_1")->children().size(), 0);
}

TEST_F(SelectedChannelFormTest, EachStripIsReadOncePerWindow) {
    // Equal cache keys mean that the pixmaps share the same data, which is stricter than showing
    // the same picture.
    auto key = [](QWidget* w) { return w->property("combinedImage").value<QPixmap>().cacheKey(); };
    EXPECT_EQ(key(widget("eqQ_1")), key(widget("eqG_4")));
    EXPECT_EQ(key(widget("gateOn")), key(widget("insertOn")));
    // Fetched through its cell, because a mix cell has an onButton_5 too.
    QWidget* cellOn = form->matrixCells().at(4)->findChild<QWidget*>(QStringLiteral("onButton_5"));
    EXPECT_EQ(key(cellOn), key(widget("HPFOnOff")));
    EXPECT_EQ(key(form->mixCells().at(0)->findChild<QWidget*>(QStringLiteral("mixDial_1"))),
              key(form->matrixCells().at(0)->findChild<QWidget*>(QStringLiteral("matrixDial_1"))));
}

TEST_F(SelectedChannelFormTest, NumberedButtonsEachShowTheirOwnPicture) {
    std::map<QByteArray, QString> byPicture;
    for (const char* pattern : {"dca_%1", "mute_%1"})
        for (int n = 1; n <= 8; ++n) {
            const QString name = QString::fromLatin1(pattern).arg(n);
            const QImage strip = pixels(form->findChild<COnOffButton*>(name)->combinedImage());
            ASSERT_FALSE(strip.isNull()) << name.toStdString();
            // Copies the pixels, since the map outlives the image of this round.
            const QByteArray bytes(reinterpret_cast<const char*>(strip.constBits()),
                                   int(strip.sizeInBytes()));
            // emplace() leaves an existing entry alone and returns it, so a repeated picture is
            // reported with the name of the button that had it first.
            const auto [it, fresh] = byPicture.emplace(bytes, name);
            EXPECT_TRUE(fresh) << name.toStdString() << " shows the picture of " << it->second.toStdString();
        }
}

// The header's images carry something to see: each channel icon its own picture, the select
// button a mark at rest rather than a bare lit bar.
TEST_F(SelectedChannelFormTest, HeaderImagesShowTheIconAndTheSelectMark) {
    // Counts distinct colours, a simple measure of whether an image holds more than a plain area
    // and its edge.
    const auto colours = [](const QImage& image) {
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        return seen.size();
    };
    const QImage icons = pixels(form->ch_popup->combinedImage());
    ASSERT_EQ(icons.width() % 80, 0);
    const int w = icons.width() / 80;
    std::map<QByteArray, int> byPicture;
    // The strip holds 80 frames side by side and the loop looks at the even ones, so frame 4 is
    // cut from x = 4 * w. The odd frames are the output versions: a mix with stored icon 2 shows
    // image 2 * 2 + 1 = 5.
    for (int category = 0; category < 80; category += 2) {
        const QImage icon = icons.copy(category * w, 0, w, icons.height());
        EXPECT_GT(colours(icon), 2) << category;
        const QByteArray bytes(reinterpret_cast<const char*>(icon.constBits()), int(icon.sizeInBytes()));
        EXPECT_TRUE(byPicture.emplace(bytes, category).second) << category;
    }
    // Shown swapped: frame 0 is the face at rest.
    const QImage select = pixels(form->channelSelectPopup->combinedImage());
    ASSERT_TRUE(form->channelSelectPopup->imagesSwapped());
    // The two frames lie one above the other, so the upper half is frame 0.
    const QImage rest = select.copy(0, 0, select.width(), select.height() / 2);
    const QRgb middle = rest.pixel(rest.width() / 2, rest.height() / 2);
    EXPECT_NE(qBlue(middle) > 150 && qRed(middle) < 100, true) << "a lit bar at rest";
    // Looks at a strip 16 pixels wide around the middle, without the top and bottom two rows, so
    // that the border's colours cannot pass for a mark.
    EXPECT_GT(colours(rest.copy(rest.width() / 2 - 8, 2, 16, rest.height() - 4)), 2);
}

TEST_F(SelectedChannelFormTest, PairHandlersShowAndHideTheReadOutAndPreButtonOfBothCells) {
    // Takes the cell number from 1, as the object names do. isHidden() reports an explicit hide;
    // isVisible() would be false for every widget here because the form is never shown.
    auto hidden = [this](int cell, const char* pattern) {
        return form->mixCells()
            .at(cell - 1)
            ->findChild<QWidget*>(QString::fromLatin1(pattern).arg(cell))
            ->isHidden();
    };
    // The argument is the 0-based index of the pair's first cell: 0 stands for cells 1 and 2, 14
    // for cells 15 and 16. The neighbours, 3 and 14, are checked to stay shown.
    form->setMixPairWidgetsVisible(0, false);
    for (int cell : {1, 2}) {
        EXPECT_TRUE(hidden(cell, "preButton_%1")) << cell;
        EXPECT_TRUE(hidden(cell, "mixDialDisplay_%1")) << cell;
        EXPECT_FALSE(hidden(cell, "mixDial_%1")) << cell;
        EXPECT_FALSE(hidden(cell, "onButton_%1")) << cell;
    }
    EXPECT_FALSE(hidden(3, "preButton_%1"));
    form->setMixPairWidgetsVisible(14, false);
    for (int cell : {15, 16})
        EXPECT_TRUE(hidden(cell, "mixDialDisplay_%1")) << cell;
    EXPECT_FALSE(hidden(14, "mixDialDisplay_%1"));
    form->setMixPairWidgetsVisible(0, true);
    EXPECT_FALSE(hidden(2, "preButton_%1"));

    // A cell with the name twice, or not at all, is left as it is.
    QFrame cell;
    // The frame on the stack is the parent and deletes both buttons at the end of the test.
    auto* first = new COnOffButton(&cell);
    first->setObjectName(QStringLiteral("preButton_1"));
    auto* second = new COnOffButton(&cell);
    second->setObjectName(QStringLiteral("preButton_1"));
    Pair<COnOffButton> buttons;
    buttons.setChildVisible(&cell, 0, 1, 0, false);
    EXPECT_FALSE(first->isHidden());
    EXPECT_FALSE(second->isHidden());
    // Nothing is compared after these two calls; they only have to return, the second one with a
    // null cell.
    buttons.setChildVisible(&cell, 1, 1, 4, false);
    buttons.setChildVisible(nullptr, 0, 1, 0, false);
    // A control of another class under the name is not touched either.
    Pair<CLabelDisplay> displays;
    second->setObjectName(QStringLiteral("mixDialDisplay_1"));
    displays.setChildVisible(&cell, 0, 2, 0, false);
    EXPECT_FALSE(second->isHidden());
    Pair<CDial> dials;
    auto* knob = new CDial(&cell);
    knob->setObjectName(QStringLiteral("mixDial_1"));
    // The knob stays shown, just as setMixPairWidgetsVisible() leaves the knobs of a pair shown.
    dials.setChildVisible(&cell, 0, 0, 0, false);
    EXPECT_FALSE(knob->isHidden());
}

// Calls the address functions directly, without building a form, so a wrong formula fails here
// apart from any widget fault.
TEST(SendCellGeneratorTest, AddressListsFollowTheFormulaForEveryCell) {
    // Two upper-case hexadecimal digits of the mix number - 1.
    EXPECT_EQ(matrixLayout::addresses(11).pre,
              QStringLiteral("FEkInputToMix/kMix11Pos;10FE;080AkMixToMatrix/@kMatrix1Pos;03FE;"));
    EXPECT_EQ(matrixLayout::addresses(16).level,
              QStringLiteral("FEkInputToMix/kMix16Level;10FE;080FkMixToMatrix/@kMatrix1Level;03FE;"));
    EXPECT_EQ(
        matrixLayoutMatrix::addresses(8).on,
        QStringLiteral("FEkInputToMatrix/kMatrix8On;10FEkMixToMatrix/kMatrix8On;08FE;03FEkStereoToMatrix/"
                       "kMatrix8On"));
    // Here the cell number goes into the channel digits, 00 for cell 1, while a matrix cell
    // carries its number in the parameter name, as in kMatrix8On.
    EXPECT_EQ(matrixLayoutMatrixStMono::addresses(1).level,
              QStringLiteral("FEkInputToMatrix;10FEkMixToMatrix;0800kStereoToMatrix/@kMatrix1Level"));
}

} // namespace
