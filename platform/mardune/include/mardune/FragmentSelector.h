#pragma once
// The framework's fragment selector: the fragments of a fragment folder, by
// fragment type (the folder a fragment lies in, relative to the fragment
// folder; "." for the folder itself) and profile type (the "type" of its
// description, else the fragment's file name without extension), the
// current fragment with its designation and variable table, and the
// parametrised copies of fragments made for objects.
//
// Scanning a folder reads every fragment file (".zfr", in sub-folders too)
// and its description: a fragment or description that cannot be read is
// reported through the host's error message, with its file and the reason,
// and left out; the others are kept. A fragment without a description is
// kept and used at its default values.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "mardune/Fragments.h"
#include "zkapi/zkapi.h"

class FragmentSelectorImp {
public:
  struct Entry {
    std::wstring file;         // full path of the fragment
    std::wstring type;         // fragment type
    std::wstring profileType;  // profile type
  };
  using VarTable = std::vector<std::pair<std::wstring, mardune::VariableMap>>;

  FragmentSelectorImp() = default;
  virtual ~FragmentSelectorImp() = default;

  // Scans a folder; true when it holds usable fragments (the first of them,
  // in the order of types and file names, becomes current).
  bool InitByPath(const std::wstring& folder);
  // Replaces the current file name only; no table is read.
  // Makes the file current. A file that is not one of the folder's but
  // names one of them by its type folder and name (a document made by
  // another installation, which stored where its folder was) gives that
  // one of this folder.
  void SetCurrentFileName(const std::wstring& file);
  const std::wstring& GetCurrentFileName() const { return m_currentFile; }
  // Makes the fragment of a pair of types current; false (nothing changed)
  // when the folder has none.
  bool SetCurrentNameByTypes(const std::wstring& type, const std::wstring& profileType);
  void GetTypesNames(std::vector<std::wstring>& types) const;
  void GetProfileTypesNames(const std::wstring& type, std::vector<std::wstring>& profileTypes) const;
  // The types of the current fragment (empty texts when it is not one of
  // the folder's).
  void GetCurrentTypes(std::wstring& type, std::wstring& profileType) const;
  const std::wstring& GetCurrentDesignation() const { return m_designation; }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

  // Writes into the target file the current fragment's parametrised copy:
  // its variables take the values of the table row that fits the object,
  // then the additional variables. False with nothing written when the
  // fragment cannot be read or the file not written.
  bool ParametriseFragmentByObject(const std::wstring& target, const IZelkorAPIObjectPtr& object,
                                   const mardune::VariableMap& additional);

  // Rebuilds the variable table (and the designation) from a fragment.
  virtual void FillVarTableFromFragment(const std::wstring& fragment) = 0;
  // The row of the table that fits an object; -1 for none.
  virtual std::ptrdiff_t FindVarTableIndexByFormingProfile(const IZelkorAPIObjectPtr& object) = 0;

protected:
  VarTable m_varTable;
  std::wstring m_designation;
  std::wstring m_currentFile;

private:
  std::vector<Entry> m_entries;
};
