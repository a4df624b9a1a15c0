// The built-in tables fill the memory areas exactly as the console's memory does, and nothing spills
// over to the heap.
#include "CMixerMemory.h"
#include "MemoryGlobal.h"
#include "TableGlobal.h"

#include <gtest/gtest.h>

namespace {

// The tests just read sizes, so one memory is set up for the whole suite. It gets an empty
// TableGlobal instead of the do-nothing procedures of the storage tests.
class AreaUsage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sBuffers = new MemoryBuffers;
        sGlobal = sBuffers->Global();
        sMemory = new CMixerMemory;
        sMemory->Initialize(TableGlobal{}, sGlobal, 1, nullptr, nullptr);
        sMemory->PowerOnReset(true);
    }
    static void TearDownTestSuite() {
        // The memory was initialized on the buffers, so it goes before them.
        delete sMemory;
        delete sBuffers;
    }
    static MemoryBuffers* sBuffers;
    static MemoryGlobal sGlobal;
    static CMixerMemory* sMemory;
};

MemoryBuffers* AreaUsage::sBuffers = nullptr;
// Holds no usable areas until the suite's setup assigns it.
MemoryGlobal AreaUsage::sGlobal;
CMixerMemory* AreaUsage::sMemory = nullptr;

TEST_F(AreaUsage, SceneColumnsAndPlanesUseTheirStatedSize) {
    EXPECT_EQ(sMemory->GetMemorySize(kTagScene), 14822u);
    EXPECT_EQ(sMemory->GetMemorySize(kTagPlanes), 20537u);
}

TEST_F(AreaUsage, SetupAndBackupColumnsFitTheirAreas) {
    // The strict comparison wants at least one byte left over.
    EXPECT_LT(sMemory->GetMemorySize(kTagSetup), FindMemArea(kTagSetup)->capacity);
    EXPECT_LT(sMemory->GetMemorySize(kTagBackup), FindMemArea(kTagBackup)->capacity);
}

TEST_F(AreaUsage, NothingOverflowsToTheHeap) {
    // Any allocation that did not fit its area would show up in this counter.
    EXPECT_EQ(sMemory->GetMemorySize(kTagOverflowCounter), 0u);
}

TEST_F(AreaUsage, LibraryEntriesUseTheirStatedSize) {
    // Stops the test when both libraries report nothing, before the exact sizes are compared.
    ASSERT_FALSE(sMemory->GetMemorySize(kTagLibrary) == 0 && sMemory->GetMemorySize(kTagSceneLibrary) == 0)
        << "the libraries allocate their entries";
    EXPECT_EQ(sMemory->GetMemorySize(kTagLibrary), 185548u);
    EXPECT_EQ(sMemory->GetMemorySize(kTagSceneLibrary), 4456800u);
}

} // namespace
