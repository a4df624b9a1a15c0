// The services a host can ask of the editor component besides connecting it.
#pragma once

#include "ComTypes.h"
#include "HostInterfaces.h" // its identifier: DW2Host::IID_IMPServices()

class IMPClientProgressHandler;

struct IMPServices : IUnknown {
    // Whole-console recall with progress reported to the handler.
    virtual HRESULT MPRecall(bool upload, IMPClientProgressHandler* handler, unsigned featureSet) = 0;
    // *text = a new UTF-16 string the caller frees.
    virtual HRESULT MPTranslateErrorCode(int code, unsigned short** text) = 0;
    virtual HRESULT MPTerminateRecall() = 0;
    // URLs of the images that stand for the editor while disconnected and connected.
    virtual HRESULT MPImageURL(unsigned short** offImage, unsigned short** onImage) = 0;
    virtual HRESULT MPRecallFeatureSet(unsigned* count, unsigned short** names, unsigned* current, bool* flag,
                                       unsigned* last) = 0;
};
