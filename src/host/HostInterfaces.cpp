/*
 * Supplies the K_GUID behind each identifier function of the host. Every function keeps its value
 * in a local static, built once on the first call, so the returned reference stays valid until
 * exit and static initialisers in other files can call it whatever their order.
 */
#include "HostInterfaces.h"

namespace DW2Host {

namespace {
// The argument fills the empty low byte of the first field: 0xA7 gives 0x0958ECA7.
K_GUID hostIid(unsigned char last) {
    return K_GUID(0x0958EC00u | last, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
}
// COM's connection-point ids share everything but the first field.
K_GUID connectionIid(unsigned int data1) {
    return K_GUID(data1, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
}
} // namespace

// An expr with commas still counts as one macro argument, because the commas stand inside the
// parentheses of K_GUID(...).
#define K9_HOST_IID(name, expr)                                                                              \
    const K_GUID& name() {                                                                                   \
        static const K_GUID iid = expr;                                                                      \
        return iid;                                                                                          \
    }

K9_HOST_IID(IID_IMPInitialise, hostIid(0xA1))
K9_HOST_IID(IID_IMPEventFilter, hostIid(0xA3))
K9_HOST_IID(IID_IMPEventQueue, hostIid(0xA5))
K9_HOST_IID(IID_IMPSecondSink, hostIid(0xA6))
K9_HOST_IID(IID_IMPAsyncOutput, hostIid(0xA7))
K9_HOST_IID(IID_IMPClientServices, hostIid(0xA9))
K9_HOST_IID(IID_IMPClientInfo, hostIid(0xAA))
K9_HOST_IID(IID_IMPNotify, hostIid(0xAB))
K9_HOST_IID(IID_IMPClientServices2,
            K_GUID(0xD2CB5842, 0xC52D, 0x421A, 0x85, 0x47, 0xF5, 0xCB, 0x3A, 0xEB, 0x2E, 0x6C))
K9_HOST_IID(IID_IConnectionPointContainer, connectionIid(0xB196B284))
K9_HOST_IID(IID_IEnumConnectionPoints, connectionIid(0xB196B285))
K9_HOST_IID(IID_IConnectionPoint, connectionIid(0xB196B286))
K9_HOST_IID(IID_IEnumConnections, connectionIid(0xB196B287))
K9_HOST_IID(IID_IMPServices,
            K_GUID(0xFF804522, 0x7B40, 0x44D4, 0x8C, 0x42, 0xBE, 0xB6, 0x56, 0xA2, 0x81, 0x01))
K9_HOST_IID(MSGID_PortsChanged,
            K_GUID(0x9DD48DE6, 0x9F3F, 0x4E80, 0xBC, 0xB5, 0x44, 0x82, 0xA5, 0xB5, 0x24, 0x0A))

#undef K9_HOST_IID

} // namespace DW2Host
