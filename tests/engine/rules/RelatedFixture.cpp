/*
 * Plays one table case: stores the presets, makes the write, checks its result, then compares the
 * stored values.
 */
#include "RelatedFixture.h"

void RelatedTest::Run(const RelatedCase& c) {
    Apply(c.presets);
    EXPECT_EQ(WriteFrom(c), c.result);
    for (const Expect& e : c.after)
        EXPECT_EQ(Raw(e.element, e.channel, e.param), e.value)
            << "element " << e.element << " channel " << e.channel << " parameter " << e.param;
}
