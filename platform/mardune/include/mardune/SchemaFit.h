#pragma once
// A schema (a fragment file fitted to a profile: an insulation's section, a
// puncture's opening) follows its profile when the profile's section
// changes: the object keeps what it was fitted to, and is fitted again to
// the section as it is now when that differs.
#include <functional>
#include <string>

#include "gemkern/MbRegion.h"
#include "mardune/Fragments.h"
#include "mardune/MetalStructParam.h"
#include "zkapi/model.h"

namespace mardune {

// What a fit to a profile depends on: the sizes of its section.
std::wstring SectionFingerprint(const IMetalStructObject3DParam& profile);

// Fits a fragment file to a profile's body as the section is now, with
// further values (the plug-in gives the rule: the table row of the profile's
// typesize, its section's sizes); empty when it cannot be fitted.
using SchemaFitter =
    std::function<SPtr<MbRegion>(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile,
                                 const VariableMap& extra)>;
void SetSchemaFitter(SchemaFitter fitter);
SPtr<MbRegion> FitSchema(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile,
                         const VariableMap& extra);

// Whether a fragment file can be fitted to a profile's typesize: a fragment
// whose table lists typesizes but not the profile's would give its own
// default sizes, a section made for another profile (the plug-in gives the
// rule). True for an empty file, and where no rule is given.
using SchemaRowCheck =
    std::function<bool(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile)>;
void SetSchemaRowCheck(SchemaRowCheck check);
bool SchemaHasRowFor(const std::wstring& file, const zkapi::SmartPtr<zkapi::IBody>& profile);

}  // namespace mardune
