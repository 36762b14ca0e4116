#pragma once
// The plug-in's fragment selector: the framework's selector with the
// variable table read through a fragment's description, the table row of a
// forming profile by its typesize, and the profile types by which the
// commands choose the profiles a fragment is for.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "mardune/FragmentSelector.h"
#include "mardune/Fragments.h"
#include "zkapi/zkapi.h"
#include "zkapi/model.h"

// Reads a description file: its "path" and its columns (variable name ->
// stored name, the first of a name kept; entries already in the map stay).
// A file that cannot be read or is not well-formed leaves both as they were.
void ReadProfileParametrisationData(const std::wstring& description, std::wstring& path,
                                    std::map<std::wstring, std::wstring>& columns);

class FerrolanFragmentSelectorImp : public FragmentSelectorImp {
public:
  // The table: one row per row of the fragment's table (typesize, the named
  // columns under their stored names); empty without a description. The
  // designation is the fragment's.
  void FillVarTableFromFragment(const std::wstring& fragment) override;
  // The row of the body's typesize (letter case ignored): the body's
  // "TYPOSIZE_NAME" attribute when a row has it, else the typesize of its
  // profile's catalogue section; -1 for none, a Quorrel profile or an
  // object that is no profile's body.
  std::ptrdiff_t FindVarTableIndexByFormingProfile(const IZelkorAPIObjectPtr& object) override;
  // The profile types of the current fragment: "type" and "refProfileType"
  // of its description, each empty when the description lacks it.
  void ReadProfileType();
  // A profile's body the current fragment is for: any profile while no
  // profile type filters; a catalogue profile by its standard name or its
  // profile code, another section by its standard name.
  bool IsProfileForCurrentFragment(const IBodyPtr& body) const;
  // Makes current the fragment of the type and the first of the profile
  // types that is for every one of the profiles. When none is, the text
  // misfitText says so for the first (the fragment file, the names of the
  // profiles it is not for), the fragment that was current stays and the
  // answer is false, as it is when the types give no fragment.
  bool TakeFragmentFor(const std::wstring& type, const std::vector<std::wstring>& profileTypes,
                       const std::vector<IBodyPtr>& profiles, int misfitText);
  // A parametrised copy of a fragment for a profile's body (in the session's
  // folder of copies): the table row of the profile's typesize, the sizes of
  // its section as W and H, then the additional values.
  std::wstring ParametrisedCopy(const std::wstring& fragment, const IZelkorAPIObjectPtr& object,
                                const mardune::VariableMap& additional);
  const std::wstring& getQuorrelProfileType() const { return m_profileTypeForFiltering; }
  const std::wstring& getTarsaProfileType() const { return m_TarsaprofileTypeForFiltering; }
  const VarTable& GetVarTable() const { return m_varTable; }

protected:
  std::wstring MisfitNames(const std::vector<IBodyPtr>& profiles) const;
  // The first row of the typesize (letter case ignored); -1 for none.
  std::ptrdiff_t RowOfTyposize(const std::wstring& typesize) const;

  std::wstring m_profileTypeForFiltering;
  std::wstring m_TarsaprofileTypeForFiltering;
};
