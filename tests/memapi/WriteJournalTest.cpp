// A decorator in front of the memory's write journal passes every hook on: the journal behind it
// (the undo stores) hears of each store exactly as it does without the decorator.
#include "CElement.h"
#include "CMixerMemory.h"
#include "IParamWriteJournal.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "TStoreSpread.h"
#include "ToralIMemAPI.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class JournalMemAPI : public ToralIMemAPI {
public:
    int32_t MAPI_postParamChangeMIDImsg(short, short, short, int) override { return 0; }

protected:
    void initialSync() override {}
};

// Writes down every hook it hears, in order.
class HookRecorder : public IParamWriteJournal {
public:
    void beforeParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override {
        heard << QStringLiteral("before %1/%2/%3 %4").arg(element).arg(param).arg(channel).arg(old);
    }
    void afterParamStore(uint32_t element, uint32_t channel, uint32_t param, int32_t old) override {
        heard << QStringLiteral("after %1/%2/%3 %4").arg(element).arg(param).arg(channel).arg(old);
    }
    QStringList heard;
};

TEST(WriteJournalTest, TheStoreSpreadPassesEveryHookOnToTheJournalBehindIt) {
    testApp();
    JournalMemAPI api;
    CMixerMemory* memory = api.memory();
    ASSERT_TRUE(memory);
    IParamWriteJournal* kept = memory->GetWriteJournal();
    CElement* fader = memory->GetElement(elem::kInputFader);
    ASSERT_TRUE(fader);
    const auto store = [&](int32_t value) {
        HookRecorder behind;
        memory->SetWriteJournal(&behind);
        fader->SetIndParamAndDirty(3, 0, value, ToralIMemAPI::kDisplayPlane, 0);
        memory->SetWriteJournal(kept);
        return behind.heard;
    };
    const QStringList alone = store(300);
    ASSERT_FALSE(alone.isEmpty());

    HookRecorder behind;
    memory->SetWriteJournal(&behind);
    {
        TStoreSpread spread(memory, ToralIMemAPI::kSendPlane);
        fader->SetIndParamAndDirty(3, 0, 0, ToralIMemAPI::kDisplayPlane, 0);
        fader->SetIndParamAndDirty(3, 0, 300, ToralIMemAPI::kDisplayPlane, 0);
    }
    memory->SetWriteJournal(kept);
    const QStringList backToZero = store(0);
    // The decorated stores heard behind it: the store to 0 and then the store back to 300.
    EXPECT_EQ(behind.heard, backToZero + alone) << behind.heard.join(QLatin1Char('\n')).toStdString();
    QCoreApplication::sendPostedEvents();
}

} // namespace
