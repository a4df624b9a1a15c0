// The component's services to its host: recall, cancelling it, error texts, the editor's images
// and the recall feature sets. Aggregated by the component, through which it reaches the memory
// interface.
#pragma once

#include "ComObject.h"
#include "IMPServices.h"

#include <QString>

class CompIMPInitialise;

class CompIMPServices : public ComObject<IMPServices> {
public:
    static constexpr HRESULT kUnexpected = kE_UNEXPECTED;
    static constexpr HRESULT kAborted = kE_ABORT;

    // The outer object is the component that aggregates the services.
    explicit CompIMPServices(IUnknown* outer);
    HRESULT Init_CompIMPServices();

    HRESULT MPRecall(bool upload, IMPClientProgressHandler* handler, unsigned featureSet) override;
    HRESULT MPTranslateErrorCode(int code, unsigned short** text) override;
    HRESULT MPTerminateRecall() override;
    HRESULT MPImageURL(unsigned short** offImage, unsigned short** onImage) override;
    HRESULT MPRecallFeatureSet(unsigned* count, unsigned short** names, unsigned* current, bool* flag,
                               unsigned* last) override;

    // The folder that holds the program's resources folder.
    QString moduleLocation() const;

protected:
    ~CompIMPServices() override = default;

private:
    CompIMPInitialise* component() const;
};
