#include "RelatedFixture.h"

#include "RelatedGroupLink.h"

void RelatedTest::Run(const RelatedCase& c) {
    if (c.needsGroups && !related::GroupsAvailable())
        GTEST_SKIP() << "link groups are not carried out by this build's group manager";
    Apply(c.presets);
    EXPECT_EQ(WriteFrom(c), c.result);
    for (const Expect& e : c.after)
        EXPECT_EQ(Raw(e.element, e.channel, e.param), e.value)
            << "element " << e.element << " channel " << e.channel << " parameter " << e.param;
}
