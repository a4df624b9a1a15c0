#pragma once
// Console user-level permissions: which parameter changes and actions a logged-in console user of
// level 1 to 3 may make, decided from a constant mapping of parameters to rights categories and
// from the user keys stored in the memory.

#include <cstdint>
#include <vector>

class CMixerMemory;

class TUserLevelsBroker {
public:
    struct TParamChngMappings {
        uint16_t element;
        int16_t param; // -1: every parameter of the element
        uint32_t zero;
    };

    // One row of the mapping table: the key elements that a change of (element, param) needs.
    struct MappingRow {
        uint16_t element;
        int16_t param;     // -1: every parameter of the element
        uint16_t firstKey; // 0: none
        uint16_t secondKey;
    };

    // Kinds of a permission question.
    enum : int {
        kKindParamChange = 2,
        kKindFirstAction = 3,
        kKindLastAction = 13,
    };

    explicit TUserLevelsBroker(CMixerMemory* memory);
    TUserLevelsBroker(const TUserLevelsBroker&) = delete;
    TUserLevelsBroker& operator=(const TUserLevelsBroker&) = delete;
    virtual ~TUserLevelsBroker() = default;

    // Kind 2: a change of (change.element, change.param) on `channel` to `value`; kinds 3 to 13 the
    // actions (asked with channel 0). Any other kind, and level 0, is permitted.
    virtual bool check_isPermitted(int level, int kind, const TParamChngMappings& change, uint32_t channel,
                                   int value);
    // Not permitted when some channel i of `element` whose parameter 0 holds `value` may not make
    // `change` at channel i.
    virtual bool check_isPermitted_sub(int level, int kind, const TParamChngMappings& change, int value,
                                       uint16_t element);

    // The mapping table, sorted by element (unsigned) and then param (signed); built once per process.
    static const std::vector<MappingRow>& MappingTable();
    // The row that governs (element, param); null when the change is never restricted.
    static const MappingRow* FindMapping(uint16_t element, int16_t param);

protected:
    CMixerMemory* mMemory;

private:
    bool HeadAmpInsertsPermitted(int level, uint32_t channel, int value);
    bool KeyGranted(int level, uint16_t keyElement, uint32_t keyChannel) const;
    int32_t Stored(uint32_t element, uint32_t channel, uint32_t param) const;
};
