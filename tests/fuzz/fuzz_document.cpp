// The document reader: any file given to `open` is refused with a reason or
// opens into a document that saves and opens again; the picture a file keeps
// (a slide box reads it alone) is read or refused with a reason.
#include "FuzzSupport.h"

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
