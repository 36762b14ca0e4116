#pragma once
// The standard-solution library seen from the save and apply commands: the
// entries of the configured archive, each a part document whose storage
// holds the solution's type and parameter table (docs/data.md,
// "Standard-solution library").
#include <optional>
#include <string>
#include <vector>

#include "standard_solutions/StandartSolutionParamTable.h"
#include "standard_solutions/StandartSolutionRecords.h"

// Extension of an entry and the storage key of its type.
inline constexpr const wchar_t* kStdSolutionExt = L"zpd";
inline constexpr const wchar_t* kSolutionTypeKey = L"StdSolutionTyp";
// The one row of the table of a solution just saved.
inline constexpr const wchar_t* kDefaultParamRowName = L"Параметры";

// The solution's type in a document's storage; nullopt when the document has
// none or holds a value that is no solution type.
void WriteSolutionType(const IZelkorDocument3DPtr& doc, StandartSolutionType type);
std::optional<StandartSolutionType> ReadSolutionType(const IZelkorDocument3DPtr& doc);
// The value a damaged document holds in place of its solution's type (a
// number outside 0..5, or no number), as text; nullopt when it holds a type
// or none at all.
std::optional<std::wstring> UnknownSolutionType(const IZelkorDocument3DPtr& doc);
// The keys of the solution data a document has lost: none while it holds a
// type (a missing table is made from the knot's objects); else the type's
// key, and the table's key too when the table is gone as well. A document
// without a type is no solution: it names neither its members nor its rows.
std::vector<std::wstring> LostSolutionData(const IZelkorDocument3DPtr& doc);

// Whether a section (the folder an entry is filed under) is that of another
// solution type than the given one: the entry is then damaged (its document
// replaced by another joint's). False for the type's own section and for a
// folder that is no type's section (the root, a section named in another
// language).
bool IsForeignSection(const std::wstring& section, StandartSolutionType type);

// True when no entry of the library has the file name "<name>.zpd" without
// regard to case; false as well when the library cannot be read.
bool IsSolutionNameUnique(const std::wstring& library, const std::wstring& name);

// A solution document copied out of the library for reading. The copy is
// removed when another is extracted, on Remove and when the holder goes.
class ExtractedSolution {
public:
  ExtractedSolution() = default;
  ExtractedSolution(const ExtractedSolution&) = delete;
  ExtractedSolution& operator=(const ExtractedSolution&) = delete;
  ~ExtractedSolution() { Remove(); }

  // Removes the present copy, then copies the entry out and opens it; false
  // with the reason (and no copy left) when the library, the entry or its
  // document cannot be read.
  bool Extract(const std::wstring& library, const std::wstring& entry, std::wstring* error = nullptr);
  void Remove();
  const std::wstring& Path() const { return m_path; }
  const IZelkorDocument3DPtr& Document() const { return m_document; }

private:
  std::wstring m_path;
  IZelkorDocument3DPtr m_document;
};

// Writes a parameter table into a library entry: the entry is copied out,
// opened, given the table, saved and put back. The entry is replaced only
// when every step succeeded; the copy is removed in every case. False with
// the reason otherwise, the library unchanged.
bool RewriteStandartSolutionParamTable(const std::wstring& library, const std::wstring& entry,
                                       const KnotParamTable& table, std::wstring* error = nullptr);
