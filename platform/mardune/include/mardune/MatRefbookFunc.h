#pragma once
// The framework's reference book of materials and sections: the default
// section, the places of profiles and sheets in the book, and the dialog in
// which the user chooses a catalogue section (mardune::SectionCatalogue).
//
// Dialog widgets (Qt object names, for the dialog scripts): "cb_standard"
// (the standards of the place asked), "cb_section" (the sections of the
// chosen standard), "cb_material" (the catalogue's steel grades), "pb_ok",
// "pb_cancel".
#include <cstdint>
#include <string>
#include <vector>

#include "mardune/MetalStructParam.h"

// Which part of the reference book a dialog offers.
enum RavelinDlgType : std::int32_t {
  rdt_unknown = 0,
  lists = 3,    // sheets
  profile = 4,  // rolled profiles (everything but sheets)
};

namespace MatRefbookFunc {

// The default section (equal angle 50x50x5, GOST 8509-93) in the catalogue's
// default material written into the section parameters. False when the catalogue beside the plug-in cannot be
// read or the parameters are missing.
bool InitDefaultParam(const IShapeTarsaParamPtr& tarsa, void* resModule);
// That default section in its material, packed as section parameters hold it;
// empty when the catalogue cannot be read.
std::vector<std::uint8_t> DefaultPackedSection(void* resModule);

// Places in the reference book: "Сортаменты" (every profile) and
// "Сортаменты/Листы".
std::wstring GetRavelinProfileLocation();
std::wstring GetRavelinSheetLocation();

// The choice of a section. The dialog lists every standard of the type and
// starts at the section the parameters hold, or else at the first standard
// whose place in the book lies at or under location, with the material the
// parameters hold (else the catalogue's default). On OK the chosen section
// with the chosen material is packed into tarsa and the answer is true; on cancel nothing changes. False without parameters or catalogue.
bool GetMaterialFromDialog(const std::wstring& libName, void* resModule, const IShapeTarsaParamPtr& tarsa,
                           const std::wstring& location, RavelinDlgType type);

}  // namespace MatRefbookFunc
