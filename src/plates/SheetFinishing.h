#pragma once
// The build of surface plates and belts: the geometric build of every work
// object, then each built object gets its material and density (from the
// first object's section), colour or layer, marking and body properties.
#include <cstdint>

#include "core/ed_Ferrolan.h"

// Builds and finishes the editor's objects; section is the specification
// section of the build (0xFFFFFFFF: none). False when an object did not
// build (it is left out; the reasons are the editor's build errors).
bool CreateSheetObjects(FerrolanShapeEditor& editor, std::uint32_t section);

// Says, through the host's error message, why the editor's objects that did
// not build were left out: "NAME: REASON" each.
void ReportSheetBuildErrors(const ShapeEditor& editor, const std::wstring& name);
