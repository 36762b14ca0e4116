// The imported objects built through to their solids, as the import commands
// build them: an IFC file (text starting "ISO-10303-21") or a hull XML
// export is read, its objects prepared in a new part and built. Any input
// is built or refused without a crash or a hang, and a refused file makes
// nothing. The bounds keep each build small: inputs of a few kilobytes,
// a few records, a few contour pieces.
#include <algorithm>

#include "FuzzSupport.h"
#include "IFC/IFCLoader.h"
#include "core/Ferrolan.h"
#include "core/ed_Ferrolan.h"
#include "import/AvevaLoader.h"
#include "import/HullXmlReader.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr std::size_t kMaxBytes = 16 << 10;
constexpr std::size_t kMaxRecords = 8;    // objects, cut-outs and holes of one input
constexpr std::size_t kMaxSegments = 64;  // pieces of all their contours

// The plug-in loaded into the host, once per process.
zkhost::HostApplication& PluginHost() {
  static zkhost::LibraryActions actions;
  static const bool loaded = [] {
    fuzz::Host().AddLibrary(L"Ferrolan", L"libFerrolan.so");
    return LoadZelkorLibrary(fuzz::Host(), actions);
  }();
  if (!loaded) fuzz::Broken("the plug-in does not load");
  return fuzz::Host();
}

// Counts the records of an input and their contour pieces against the
// bounds.
struct Bounds {
  std::size_t records = 0, segments = 0;
  template <class Record>
  bool Take(const Record& record) {
    for (const auto& contour : record.m_sectionContours)
      if (contour) segments += contour->GetSegmentsCount();
    return ++records <= kMaxRecords && segments <= kMaxSegments;
  }
};

bool SmallIfc(const std::vector<MetalStructIFCData>& records) {
  Bounds bounds;
  return std::all_of(records.begin(), records.end(), [&](const auto& record) { return bounds.Take(record); });
}

// A file the reader refuses is small: it prepares nothing.
bool SmallHull(const std::string& text) {
  ObjsData objects;
  OperationsData cuts;
  std::wstring error;
  if (!hullxml::ReadHullXml(text, L"fuzz.xml", objects, cuts, error)) return true;
  Bounds bounds;
  for (const auto& [panel, records] : objects)
    for (const auto& [key, record] : records)
      if (!bounds.Take(record)) return false;
  for (const auto& [panel, records] : cuts)
    for (const auto& [id, record] : records)
      if (!bounds.Take(record)) return false;
  return true;
}

// Reads and builds the file in the part of manager; false when the file was
// refused.
bool BuildIfc(const ShapeMngPtr& manager, const std::wstring& path) {
  IFCLoader loader(manager, false);
  loader.getDataFromIFC(path);
  if (!SmallIfc(loader.GetRecords())) return true;
  loader.load(path);
  if (!loader.GetReadSummary().error.empty()) return false;
  loader.createObjs(true);
  return true;
}

bool BuildHull(const ShapeMngPtr& manager, const std::wstring& path) {
  AvevaLoader loader(manager, false);
  if (!loader.load(path)) return false;
  loader.createObjs();
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxBytes) return 0;
  zkhost::HostApplication& app = PluginHost();
  const std::string text = fuzz::Bytes(data, size);
  const bool ifc = text.rfind("ISO-10303-21", 0) == 0;
  if (!ifc && !SmallHull(text)) return 0;
  const auto path = fuzz::WriteInput(ifc ? "input.ifc" : "input.xml", data, size);

  zkapi::SmartPtr<zkhost::HostDocument> document(app.NewDocument(zkDocumentPart));
  app.SetActiveDocument(document);
  const IZelkorDocument3DPtr part(document);
  {
    const ShapeMngPtr manager = CreateShapeMng(LIBRARYNAMEW(), GetFerrolanResModule(), part);
    const std::wstring file = zkhost::FromUtf8(path.string());
    const bool read = ifc ? BuildIfc(manager, file) : BuildHull(manager, file);
    if (!read && !part->GetTopPart()->GetModelObjects().empty()) fuzz::Broken("a refused file made objects");
  }
  app.CloseDocument(document);
  return 0;
}
