// The console reader on its own, over a target that records what it is asked: a parameter change
// is checked once by the reader and reaches the memory as one store of all its channels.
#include "ConsoleReader.h"
#include "ProtocolMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Store {
    int element, param, firstChannel, count;
    std::vector<std::int32_t> values;
};

class RecordingTarget : public ConsoleReader::Target {
public:
    quint8 deviceNumber() override { return 0; }
    quint32 online() override { return 3; }
    void lock() override { ++locks; }
    void unlock() override { --locks; }
    void consolePresent() override {}
    int numElements() override { return 10; }
    int numParams(int) override { return 5; }
    int numChannels(int) override { return 4; }
    int elementChannels(int element) override { return element == 9 ? 0 : 4; }
    bool takesParamChange(int, int param) override { return param != 4; }
    void storeParamChange(int element, int param, int firstChannel, int count,
                          const quint8* values) override {
        Store store{element, param, firstChannel, count, {}};
        for (int i = 0; i < count; ++i)
            store.values.push_back(NS_SyncUtil::read32(values + 5 * i));
        stores.push_back(store);
    }
    void answer(const quint8*, int) override {}
    void answer(int element, int param, int channel) override {
        answers.push_back({element, param, channel});
    }
    void namedFunction(const quint8*, int) override {}
    void meter(const quint8*) override {}
    void timeCode(const quint8*) override {}
    bool softwareVersion(quint8, const QString&) override { return true; }
    void memoryVersion(quint32) override {}

    int locks = 0;
    std::vector<Store> stores;
    std::vector<std::vector<int>> answers;
};

class ConsoleReaderTest : public ::testing::Test {
protected:
    void feed(const QByteArray& m) {
        reader.read(reinterpret_cast<const quint8*>(m.constData()), m.size(), false, false);
    }
    RecordingTarget target;
    ConsoleReader reader{target};
};

TEST_F(ConsoleReaderTest, AWholeElementChangeIsOneStoreOfEveryChannel) {
    QByteArray m = ProtocolMessages::change(3, 2, 126, 0);
    m.chop(6);
    for (std::int32_t v : {10, -20, 30, 40})
        m += ProtocolMessages::v32(v);
    m.append('\xF7');
    feed(m);
    ASSERT_EQ(target.stores.size(), 1u);
    EXPECT_EQ(target.stores[0].firstChannel, 0);
    EXPECT_EQ(target.stores[0].count, 4);
    EXPECT_EQ(target.stores[0].values, (std::vector<std::int32_t>{10, -20, 30, 40}));
    EXPECT_EQ(target.answers, (std::vector<std::vector<int>>{{3, 2, 126}}));
    EXPECT_EQ(target.locks, 0);
}

// Each case is refused by the reader's one check: nothing stored, nothing answered.
TEST_F(ConsoleReaderTest, AChangeOutsideTheMemoryNeverReachesIt) {
    const QByteArray cases[] = {
        ProtocolMessages::change(0, 0, 0, 1),   // no element 0
        ProtocolMessages::change(10, 0, 0, 1),  // past the last element
        ProtocolMessages::change(3, 5, 0, 1),   // past the last parameter
        ProtocolMessages::change(3, 0, 4, 1),   // past the last channel
        ProtocolMessages::change(9, 0, 0, 1),   // an element without channels
        ProtocolMessages::change(3, 0, 126, 1), // one value where four are due
    };
    for (const QByteArray& m : cases)
        feed(m);
    EXPECT_TRUE(target.stores.empty());
    EXPECT_TRUE(target.answers.empty());
}

TEST_F(ConsoleReaderTest, AChangeTheEditorDoesNotTakeIsStillAnswered) {
    feed(ProtocolMessages::change(3, 4, 1, 5));
    EXPECT_TRUE(target.stores.empty());
    EXPECT_EQ(target.answers, (std::vector<std::vector<int>>{{3, 4, 1}}));
}

} // namespace
