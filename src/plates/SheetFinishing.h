#pragma once
// The build of surface plates and belts: the geometric build of every work
// object, then the finishing steps every sheet object shares
// (SheetObjectFinishing.h) with the material of the first object's section.
#include <cstdint>
#include <string>

#include "core/ed_Ferrolan.h"

// Builds and finishes the editor's objects; section is the specification
// section of the build (kNoSpcSection: none). False when an object did not
// build (it is left out; the reasons are the editor's build errors).
bool CreateSheetObjects(FerrolanShapeEditor& editor, std::uint32_t section);

// Says, through the host's error message, why the editor's objects that did
// not build were left out: "NAME: REASON" each.
void ReportSheetBuildErrors(const ShapeEditor& editor, const std::wstring& name);
