// The patch confirmations against the real memory interface over the factory memory, with the
// preferences a test sets, every write recorded and every question answered by the desktop double.
// A confirmation is checked as a table: each row arranges the stored patches and names the change,
// whether it breaks a patch and the exact question; the row runs under all four settings of
// "Patch Confirmation" and "Steal Patch Confirmation".
#pragma once

#include "IConfirmUserAction.h"
#include "IPrefsQuery.h"
#include "PatchConfirmFrame.h"
#include "PreferenceIds.h"
#include "WidgetTestSupport.h"

#include <QMap>

#include <functional>
#include <string>

namespace patchconfirmtest {

class ConfirmPrefs : public IPrefsQuery {
public:
    QVariant getProperty(int number) override { return values.value(number); }
    void setProperty(int number, const QVariant& value) override { values[number] = value; }
    QMap<int, QVariant> values;
};

class PrefsMemAPI : public widgettest::RecordingMemAPI {
public:
    IPrefsQuery* MAPI_prefs() override { return prefs; }
    IPrefsQuery* prefs = nullptr;
};

// How a confirmation shows its question.
enum class BoxKind { Closable, Plain };

struct ConfirmRow {
    const char* what;
    std::function<void()> arrange; // the stored patches; may be empty
    int oldValue;
    int newValue;
    bool breaksPatch;
    QString text;
};

class PatchConfirmTest : public widgettest::WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        auto memory = std::make_unique<PrefsMemAPI>();
        memory->prefs = &prefs;
        memAPI = memory.get();
        api = std::move(memory);
        setPrefs(false, true);
    }

    void setPrefs(bool always, bool steal) {
        prefs.values[NS_Prefs::kConfirmPatch] = always;
        prefs.values[NS_Prefs::kConfirmPatchSteal] = steal;
    }
    void setModel(int model) { memAPI->MAPI_setModelType(model); }
    void forgetQuestions() {
        platform.boxes.clear();
        platform.closableBoxes.clear();
        platform.boxAnswers.clear();
    }
    int questionCount() const { return int(platform.boxes.size() + platform.closableBoxes.size()); }

    // Runs every row under the four preference pairs; each asked question is answered Yes.
    void runTable(NS_Utilities::IConfirmUserAction& confirm, BoxKind kind,
                  const std::vector<ConfirmRow>& rows) {
        for (const ConfirmRow& row : rows)
            for (int pair = 0; pair < 4; ++pair) {
                const bool always = pair & 1;
                const bool steal = pair & 2;
                const std::string where = std::string(row.what) + (always ? " / patch" : "") +
                                          (steal ? " / steal" : "") + (pair == 0 ? " / none" : "");
                if (row.arrange)
                    row.arrange();
                setPrefs(always, steal);
                forgetQuestions();
                platform.boxAnswers = {QMessageBox::Yes};
                EXPECT_EQ(confirm.CUA_accept(nullptr, row.oldValue, row.newValue), kS_OK) << where;
                const bool asks = always || (steal && row.breaksPatch);
                ASSERT_EQ(questionCount(), asks ? 1 : 0) << where;
                if (!asks)
                    continue;
                const bool closable = kind == BoxKind::Closable;
                ASSERT_EQ(platform.closableBoxes.size(), closable ? 1u : 0u) << where;
                const FakePlatformUi::BoxAsked& box =
                    closable ? platform.closableBoxes[0].box : platform.boxes[0];
                EXPECT_EQ(box.text, row.text) << where;
                EXPECT_EQ(box.title, QStringLiteral("Confirmation")) << where;
                EXPECT_EQ(box.icon, QMessageBox::Question) << where;
                EXPECT_EQ(box.buttons, QMessageBox::Yes | QMessageBox::No) << where;
                EXPECT_EQ(box.defaultButton, QMessageBox::No) << where;
                EXPECT_EQ(box.escapeButton, QMessageBox::No) << where;
            }
        setPrefs(false, true);
    }

    // Stores a patch value as the console would hold it, without recording the write.
    void store(int element, int param, int channel, int value) {
        set(element, param, channel, value);
        ASSERT_EQ(read(element, param, channel), value) << element << "/" << param << "/" << channel;
    }
    // Clears every stored patch the confirmations read, so that a row starts from no patches.
    void clearPatches();

    ConfirmPrefs prefs;
    PrefsMemAPI* memAPI = nullptr;
};

inline void PatchConfirmTest::clearPatches() {
    const struct {
        int element, params, channels;
    } blocks[] = {
        {elem::kPatchInInput, 1, 56},       {elem::kPatchInInsertInput, 1, 56},
        {elem::kPatchInInsertMix, 1, 16},   {elem::kPatchInInsertMatrix, 1, 8},
        {elem::kPatchInInsertStereo, 1, 3}, {elem::kPatchOutOmniOutSrc, 1, 32},
        {elem::kPatchOutSlotOutSrc, 16, 3}, {elem::kPatchOutRackSrc, 2, 8},
        {elem::kPatchOutD2trSrc, 1, 2},     {elem::kRackMount, 1, 8},
    };
    for (const auto& block : blocks)
        for (int c = 0; c < block.channels; ++c)
            for (int p = 0; p < block.params; ++p)
                if (read(block.element, p, c) != 0)
                    store(block.element, p, c, 0);
}

} // namespace patchconfirmtest

namespace patchconfirmtest {

// A window whose content can change under an open question, as the rack unit windows are.
class ClosingWindow : public QWidget {
    Q_OBJECT
signals:
    void closePatchConfirmDialog();
};

} // namespace patchconfirmtest
