/*
 * Tests the patchers, which turn patch parameters into a graph of source and destination ports.
 * The flow is from parameter to graph: a test stores raw source values, calls ConnectMemAPI to
 * rebuild, and looks at the connections. Connect and Disconnect go the other way and write the
 * parameter from port names. A parameter value v stands for the source with serial v - 1, and 0
 * for no source, which explains most of the numbers used here.
 */
#include "CElement.h"
#include "CPatcher.h"
#include "FactoryMemory.h"
#include "MemIds.h"
#include "MemResult.h"
#include "NameVocabularies.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The member order matters, since m refers to the memory inside factory. The factory memory has
// already been through its power-on patching when a test starts.
class PatcherTest : public ::testing::Test {
protected:
    std::unique_ptr<FactoryMemory> factory = std::make_unique<FactoryMemory>();
    CMixerMemory& m = factory->memory();
    CElement& E(uint32_t index) { return *m.GetElement(index); }
    // Stores the value without touching the graph; the ports follow only after the next
    // ConnectMemAPI.
    void Raw(uint32_t element, uint32_t ch, uint32_t param, int32_t v) {
        E(element).SetIndParamCore(ch, param, v, 0x7ff);
    }
    CPatcher& P(uint32_t row) { return *m.GetPatcher(row); }
    void ClearPatches() {
        // The patch elements are numbered in one run, but the input name and icon elements lie
        // within it and hold no source values, so they are skipped.
        for (uint32_t e = elem::kPatchInInput; e <= elem::kPatchOutD2trSrc; ++e) {
            if (e == elem::kNameInputChannel || e == elem::kIconInputChannel)
                continue;
            for (uint32_t ch = 0; ch < E(e).GetNumChannels(); ++ch)
                for (uint32_t p = 0; p < E(e).GetNumParams(); ++p)
                    Raw(e, ch, p, 0);
        }
        // The talkback source is a patch destination too, but lies outside that run and has to be
        // cleared by itself.
        Raw(elem::kSetupTalkback, 0, param::kSetupTalkback::kTalkbackADCh, 0);
        for (uint32_t r = 0; r < kNumPatchers; ++r)
            P(r).ConnectMemAPI(m.GetElements());
    }
    // Adds up the connections on one side. A destination has at most one source, while a source
    // may feed many destinations.
    static uint32_t Connected(const CPatcher::CCompositePort& side) {
        uint32_t n = 0;
        for (CPatchPortBase* p : side.portPtrs)
            n += p->GetNumConnections();
        return n;
    }
};

TEST_F(PatcherTest, PortCountsAndSerials) {
    struct Case {
        uint32_t row, sources, destinations;
    };
    for (const Case& c : {Case{0, 120, 161}, Case{1, 120, 161}, Case{2, 182, 82}, Case{3, 182, 98}}) {
        EXPECT_EQ(P(c.row).Sources().portPtrs.size(), c.sources);
        EXPECT_EQ(P(c.row).Destinations().portPtrs.size(), c.destinations);
    }
    // Source value v names the source of serial v - 1; value 0 names none.
    EXPECT_EQ(P(0).Sources().portPtrs.size() + 1, vocab::kInputSourceNamesCount);
    EXPECT_EQ(P(2).Sources().portPtrs.size() + 1, vocab::kOutputSourceNamesCount);
    CPatchPortBase* slot2 = P(0).FindSrcPort("SLOT2 IN", 15);
    ASSERT_NE(slot2, nullptr);
    // Each slot has 16 ports and SLOT1 IN starts at serial 56, so port 15 of slot 2 is 56 + 16 +
    // 15 = 87. Its name is at channel 16 + 15 = 31.
    EXPECT_EQ(slot2->GetSelID(), 87u);
    EXPECT_EQ(slot2->GetNameAddress().channel, 31);
    EXPECT_EQ(P(0).FindSrcPort("SLOT2 IN", 16), nullptr);
    EXPECT_EQ(P(0).FindSrcPort("SLOT9 IN", 0), nullptr);
    // Serials run through the whole row: port 0 of OMNI OUT follows 24 other ports, and 97 is the
    // last of the 98 destinations.
    EXPECT_EQ(P(3).FindDstPort("OMNI OUT", 0)->GetSelID(), 24u);
    EXPECT_EQ(P(3).FindDstPort("D2TR OUT", 1)->GetSelID(), 97u);
    // For racks the port number becomes the parameter and the rack, counted from zero, the
    // channel: RACK3 port 1 is parameter 1 of channel 2.
    EXPECT_EQ(P(2).FindDstPort("RACK3 IN", 1)->GetPatchAddress().param, 1);
    EXPECT_EQ(P(2).FindDstPort("RACK3 IN", 1)->GetPatchAddress().channel, 2);
    uint32_t lo = 0, hi = 0;
    // Returns the first port of the element and sets lo and hi to its first and last port, here 0
    // to 15. For an element that the row does not use it returns null and sets lo to 0xffffffff.
    CPatchPortBase* const* first = P(2).FindPortsArrayByElement(elem::kPatchOutSlotOutSrc, &lo, &hi);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ((*first)->GetPortName(), "SLOT1 OUT");
    EXPECT_EQ((*first)->GetPortIndex(), 0u);
    EXPECT_EQ(lo, 0u);
    EXPECT_EQ(hi, 15u);
    EXPECT_EQ(P(2).FindPortsArrayByElement(elem::kPatchInInput, &lo, &hi), nullptr);
    EXPECT_EQ(lo, 0xffffffffu);
}

TEST_F(PatcherTest, PowerOnResetBuildsTheFactoryGraph) {
    // The factory patch feeds input channel n from input port n and omni output n from mix n.
    EXPECT_EQ(P(0).FindDstPort("INPUT", 6)->GetConnection(0), P(0).FindSrcPort("ADIN", 6));
    EXPECT_EQ(P(1).FindDstPort("INPUT", 6)->GetConnection(0), P(1).FindSrcPort("ADIN", 6));
    EXPECT_EQ(P(2).FindDstPort("OMNI OUT", 2)->GetConnection(0), P(2).FindSrcPort("MIX", 2));
    EXPECT_EQ(P(3).FindDstPort("ES OUT", 2)->GetConnection(0), P(3).FindSrcPort("MIX", 2));
}

TEST_F(PatcherTest, RebuildFollowsTheParametersWithinTheLimits) {
    ClearPatches();
    EXPECT_EQ(Connected(P(0).Destinations()), 0u);
    EXPECT_EQ(Connected(P(2).Sources()), 0u);
    // Value 57 is serial 56, the first port of SLOT1 IN.
    Raw(elem::kPatchInInput, 4, 0, 57);
    // Each destination accepts only part of the sources. Insert input refuses 10 but takes 60,
    // which is serial 59 or SLOT1 IN port 3; omni output refuses 79 but takes 78, which is DIRECT
    // port 47. A refused value leaves the destination unconnected.
    Raw(elem::kPatchInInsertInput, 0, 0, 10);
    Raw(elem::kPatchInInsertInput, 1, 0, 60);
    Raw(elem::kPatchInCascadeMix, 0, 0, 110);
    Raw(elem::kPatchOutOmniOutSrc, 3, 0, 79);
    Raw(elem::kPatchOutOmniOutSrc, 4, 0, 78);
    Raw(elem::kPatchOutOmniOutSrc, 20, 0, 5);
    for (uint32_t r = 0; r < kNumPatchers; ++r)
        P(r).ConnectMemAPI(m.GetElements());
    CPatchPortBase* slot1 = P(0).FindSrcPort("SLOT1 IN", 0);
    EXPECT_EQ(P(0).FindDstPort("INPUT", 4)->GetConnection(0), slot1);
    ASSERT_EQ(slot1->GetNumConnections(), 1u);
    EXPECT_EQ(slot1->GetConnection(0)->GetSelID(), 4u);
    EXPECT_EQ(P(0).FindDstPort("INS IN IN", 0)->GetConnection(0), nullptr);
    EXPECT_EQ(P(0).FindDstPort("INS IN IN", 1)->GetConnection(0), P(0).FindSrcPort("SLOT1 IN", 3));
    EXPECT_EQ(P(0).FindDstPort("CAS IN MIX", 0)->GetConnection(0), nullptr);
    EXPECT_EQ(P(2).FindDstPort("OMNI OUT", 3)->GetConnection(0), nullptr);
    EXPECT_EQ(P(2).FindDstPort("OMNI OUT", 4)->GetConnection(0), P(2).FindSrcPort("DIRECT", 47));
    EXPECT_EQ(P(3).FindDstPort("ES OUT", 20)->GetConnection(0), nullptr);

    // A changed source moves the destination; the old source lets it go.
    Raw(elem::kPatchInInput, 4, 0, 58);
    P(0).ConnectMemAPI(m.GetElements());
    EXPECT_EQ(slot1->GetNumConnections(), 0u);
    EXPECT_EQ(P(0).FindDstPort("INPUT", 4)->GetConnection(0), P(0).FindSrcPort("SLOT1 IN", 1));
    // Every connection uses one node of a fixed pool, one for each of the row's 161 destinations.
    // Free and used nodes must still add up after a move, or nodes were lost.
    EXPECT_EQ(P(0).FreeNodes() + Connected(P(0).Sources()), 161u);
}

TEST_F(PatcherTest, DestinationsListInSerialOrder) {
    ClearPatches();
    // Value 1 connects all three to ADIN port 0. They are stored out of order on purpose, yet
    // listed as 2, 5, 9.
    for (uint32_t ch : {9u, 2u, 5u})
        Raw(elem::kPatchInInput, ch, 0, 1);
    P(0).ConnectMemAPI(m.GetElements());
    CPatchPortBase* ad = P(0).FindSrcPort("ADIN", 0);
    ASSERT_EQ(ad->GetNumConnections(), 3u);
    EXPECT_EQ(ad->GetConnection(0)->GetSelID(), 2u);
    EXPECT_EQ(ad->GetConnection(1)->GetSelID(), 5u);
    EXPECT_EQ(ad->GetConnection(2)->GetSelID(), 9u);
    EXPECT_EQ(ad->GetConnection(3), nullptr);
    // Moving in the graph only.
    CPatchPortBase* other = P(0).FindSrcPort("ADIN", 1);
    EXPECT_TRUE(P(0).ConnectionChanged(other, P(0).FindDstPort("INPUT", 5)));
    EXPECT_EQ(ad->GetNumConnections(), 2u);
    EXPECT_TRUE(other->IsConnected(P(0).FindDstPort("INPUT", 5)));
    // Without a destination there is nothing to move, and the call reports false.
    EXPECT_FALSE(P(0).ConnectionChanged(other, nullptr));
}

TEST_F(PatcherTest, ConnectByNameWritesTheParameter) {
    CPatcher fresh(&gPatcherDescTable[0]);
    EXPECT_EQ(fresh.Connect("ADIN", 0, "INPUT", 0, 0x7ff), kMemNotAvailable); // never rebuilt
    EXPECT_EQ(P(0).Connect("SLOT3 IN", 2, "INPUT", 7, 0x7ff), 0);
    // SLOT3 IN port 2 is serial 56 + 32 + 2 = 90, stored as 91.
    EXPECT_EQ(E(elem::kPatchInInput).GetIndParamCore(7, 0), 91);
    EXPECT_EQ(P(0).Connect("SLOT3 IN", 2, "INPUT", 7, 0x7ff), kMemSameParam);
    EXPECT_EQ(P(0).Connect("SLOT3 IN", 20, "INPUT", 7, 0x7ff), kMemNotAvailable);
    // The named source is not the one stored, yet the parameter of the destination is still
    // cleared to 0.
    EXPECT_EQ(P(0).Disconnect("ADIN", 0, "INPUT", 7, 0x7ff), 0);
    EXPECT_EQ(E(elem::kPatchInInput).GetIndParamCore(7, 0), 0);
    EXPECT_EQ(P(0).Connect("ADIN", 3, "TALKBACK", 0, 0x7ff), 0);
    EXPECT_EQ(E(elem::kSetupTalkback).GetIndParamCore(0, param::kSetupTalkback::kTalkbackADCh), 4);
    // A destination holding a source of higher priority refuses.
    P(0).ConnectMemAPI(m.GetElements());
    CPatchPortBase* dst = P(0).FindDstPort("INPUT", 0);
    ASSERT_NE(dst->GetConnection(0), nullptr);
    dst->GetConnection(0)->SetPriority(3);
    EXPECT_EQ(P(0).Connect("ADIN", 9, "INPUT", 0, 0x7ff), kMemOutOfRange);
}

} // namespace
