#pragma once
// Small routines of the framework whose rules the plug-in fixes: texts for
// display and comparison, bringing geometry into the work part's
// coordinates, and the version the kernel's streams carry.
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbCurve3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/VersionContainer.h"
#include "mardune/SerializeData.h"
#include "zkapi/zkapi.h"

namespace ZelkorAppl {

// For display: ";" becomes "/", "$d", "$b" and "$" go, "@/" becomes one
// blank, in this order. The text ends at its first null character.
void RemoveSpecSymbols(std::wstring& text);
// Replaces every occurrence, left to right; a replacement is never searched
// again. An empty text to find changes nothing.
void ReplaceAll(std::wstring& text, std::wstring find, std::wstring replacement);
// Case-blind comparison: negative, 0 or positive; each text ends at its first
// null character. Latin and Cyrillic letters fold in any locale ("Параметры"
// equals "ПАРАМЕТРЫ", "Ё" equals "ё"); other letters by the C library's wide
// folding of the process's character-type locale. The one comparison of
// names and kind GUIDs without regard to case.
int CompareNoCase(const std::wstring& a, const std::wstring& b);
// A number as text without its trailing fraction zeros and point: "12.500"
// becomes "12.5", "2.000" "2"; a text without "." keeps its zeros.
void TrimDouble(std::wstring& text);
// A point as the panels show it: "X = 1.00 Y = 2.00 Z = 3.00".
std::wstring CoordinatesText(const MbCartPoint3D& point);
// The text beside the cursor while a manipulator is dragged: a line
// "NAME = VALUE" for each name and value (3 decimals), the lines parted by
// line breaks (one more after the last when closed), every "&" taken out.
std::wstring CursorText(const std::vector<std::pair<std::wstring, double>>& lines, bool closed);

// Brings an object given in the coordinates of part into those of the
// document's work part; nothing without a document or a part.
void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbPlacement3D& placement);
void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbCartPoint3D& point);
void TransformToWorkPart(const IZelkorDocument3DPtr& doc, const IPartPtr& part, MbCurve3D& curve);

}  // namespace ZelkorAppl

// While it lives, the kernel's streams are written and read with the given
// application version; the version in force before comes back after.
using ZelkorAppl::VersionChangerHelper;
