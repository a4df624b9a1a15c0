// The tests of the library pages that say whether Store and Recall may be offered for the
// selected entries, and whether the output channel page shows its conflict indicator.
#pragma once

#include "CLibTemplate.h"

// Exactly one entry whose dynamics type suits the target processor of the selected channel.
class CLibTemplate::RecallButtonEnablePred_DynamicsLibrary : public CLibTemplate::ButtonEnablePred {
public:
    using ButtonEnablePred::ButtonEnablePred;
    bool operator()(const std::vector<QObject*>& entries, int firstEntry) const override;
};

// Exactly one entry whose equaliser type fits what the target rack holds.
class CLibTemplate::RecallButtonEnablePred_GEQLibrary : public CLibTemplate::ButtonEnablePred {
public:
    using ButtonEnablePred::ButtonEnablePred;
    bool operator()(const std::vector<QObject*>& entries, int firstEntry) const override;
};

// Some entry and a lit rack.
class CLibTemplate::StoreButtonEnablePred_GEQEffectLibrary : public CLibTemplate::ButtonEnablePred {
public:
    using ButtonEnablePred::ButtonEnablePred;
    bool operator()(const std::vector<QObject*>& entries, int firstEntry) const override;
};

// Exactly one entry that the target effect rack can take.
class CLibTemplate::RecallButtonEnablePred_EffectLibrary : public CLibTemplate::ButtonEnablePred {
public:
    using ButtonEnablePred::ButtonEnablePred;
    bool operator()(const std::vector<QObject*>& entries, int firstEntry) const override;
};

// One entry of another output kind than the selected output.
class CLibTemplate::ConflictIndicatorVisibilityPred : public CLibTemplate::ButtonEnablePred {
public:
    using ButtonEnablePred::ButtonEnablePred;
    bool operator()(const std::vector<QObject*>& entries, int firstEntry) const override;
};
