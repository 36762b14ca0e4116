// The document reader: any file given to `open` is refused with a reason or
// opens into a document that saves and opens again; the picture a file keeps
// (a slide box reads it alone) is read or refused with a reason. A part
// placed twice in an assembly (its objects and what its records keep per
// reference renumbered) is placed or refused with a reason.
#include "FuzzSupport.h"

namespace {

void PlaceTwice(zkhost::HostDocument3D& part) {
  auto& host = fuzz::Host();
  zkapi::SmartPtr<zkhost::HostDocument3D> assembly(host.NewDocument(zkDocumentAssembly));
  if (!assembly) fuzz::Broken("no assembly is made");
  for (const wchar_t* name : {L"first", L"second"}) {
    std::string why;
    if (!assembly->PlacePart(part, name, L"", MbMatrix3D(), why) && why.empty())
      fuzz::Broken("a refused placement gives no reason");
  }
  host.CloseDocument(zkapi::SmartPtr<zkhost::HostDocument>(assembly));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Host();
  const auto path = fuzz::WriteInput("input.zkd", data, size);
  zkapi::Picture picture;
  std::string why;
  if (!zkhost::ReadDocumentPicture(path.string(), picture, why) && why.empty())
    fuzz::Broken("a refused picture gives no reason");
  zkapi::SmartPtr<zkhost::HostDocument> document;
  const auto loaded = zkhost::LoadDocument(path.string(), document);
  if (!loaded.ok) {
    if (loaded.error.empty()) fuzz::Broken("a refused document gives no reason");
    return 0;
  }
  if (!document) fuzz::Broken("an opened document is missing");
  if (zkapi::SmartPtr<zkhost::HostDocument3D> part(document); part && part->GetDocumentType() == zkDocumentPart)
    PlaceTwice(*part);
  const auto copy = fuzz::WorkFolder() / "copy.zkd";
  if (!zkhost::SaveDocument(*document, copy.string()).ok) fuzz::Broken("an opened document does not save");
  zkapi::SmartPtr<zkhost::HostDocument> reopened;
  const auto again = zkhost::LoadDocument(copy.string(), reopened);
  if (!again.ok) {
    std::fprintf(stderr, "fuzz: %s\n", again.error.c_str());
    fuzz::Broken("a saved document does not open again");
  }
  return 0;
}
