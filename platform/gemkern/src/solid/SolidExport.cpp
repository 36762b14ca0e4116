#include "Occt.h"
#include "SolidAccess.h"

#include <gemkern/SolidExport.h>

#include <APIHeaderSection_MakeHeader.hxx>
#include <BRep_Builder.hxx>
#include <Interface_Static.hxx>
#include <Message_ProgressRange.hxx>
#include <Quantity_Color.hxx>
#include <RWGltf_CafWriter.hxx>
#include <RWMesh_CoordinateSystem.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <StepAP214.hxx>
#include <StepAP214_Protocol.hxx>
#include <StepData_StepModel.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepVisual_MechanicalDesignGeometricPresentationRepresentation.hxx>
#include <StepVisual_StyledItem.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TColStd_IndexedDataMapOfStringString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopLoc_Location.hxx>
#include <gp_Trsf.hxx>
#include <gp_Vec.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <system_error>
#include <vector>

namespace occt = gemkern::occt;
using gemkern::detail::SolidAccess;

namespace {

// An XCAF document that is closed again when it goes out of scope.
class Document {
public:
  Document() {
    application = XCAFApp_Application::GetApplication();
    application->NewDocument("MDTV-XCAF", doc);
  }
  ~Document() {
    // A failure while closing (memory running out as an export fails) must
    // not leave the destructor.
    try {
      if (!doc.IsNull() && doc->IsOpened())
        application->Close(doc);
    } catch (...) {
    }
  }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Handle(XCAFDoc_ShapeTool) Shapes() const { return XCAFDoc_DocumentTool::ShapeTool(doc->Main()); }
  Handle(XCAFDoc_ColorTool) Colours() const { return XCAFDoc_DocumentTool::ColorTool(doc->Main()); }

  Handle(XCAFApp_Application) application;
  Handle(TDocStd_Document) doc;
};

// A file written under a temporary name beside the target
// (kExportTemporaryPrefix, this process's number, '_', the target's name)
// and moved into place on Commit; otherwise removed.
class PendingFile {
public:
  explicit PendingFile(const std::filesystem::path& target)
      : m_target(target),
        m_temporary(target.parent_path() / (kExportTemporaryPrefix + std::to_string(::getpid()) + "_" +
                                            target.filename().string())) {}
  // A failed write's reason is left in errno for the caller (a library that
  // only says it failed gives none): removing a file it never made would
  // put "No such file or directory" there.
  ~PendingFile() {
    const int reason = errno;
    std::error_code ignored;
    if (!m_committed)
      std::filesystem::remove(m_temporary, ignored);
    errno = reason;
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  std::string Path() const { return m_temporary.string(); }
  bool Commit(std::string* error) {
    std::error_code failure;
    if (!std::filesystem::exists(m_temporary, failure)) {
      occt::SetError(error, "export: nothing was written to " + m_target.string());
      return false;
    }
    std::filesystem::rename(m_temporary, m_target, failure);
    if (failure) {
      occt::SetError(error, "export: cannot move the file into place: " + failure.message());
      return false;
    }
    m_committed = true;
    return true;
  }

private:
  std::filesystem::path m_target;
  std::filesystem::path m_temporary;
  bool m_committed = false;
};

bool CheckItems(const std::vector<MbExportItem>& items, std::string* error) {
  if (items.empty()) {
    occt::SetError(error, "export: no solids");
    return false;
  }
  for (std::size_t i = 0; i < items.size(); ++i)
    if (!items[i].solid) {
      occt::SetError(error, "export: item " + std::to_string(i) + " has no solid");
      return false;
    }
  return true;
}

// Puts the items from 'first' up to 'last' into the document.
// Puts the items [first, last) into the document; with a step, each solid
// meshed first (false when one cannot be).
// A name as the exports write it: each control character (a line break, a
// vertical tab) a blank, as no text of the formats may hold one raw.
std::string PrintableName(std::string name) {
  for (char& c : name)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return name;
}

// A solid placed at the middle of its box, whole millimetres: the solid
// drawn round the origin (inside a compound of its own) and that compound
// moved back there. A mesh file then holds the solid's points near the
// origin, where its 32-bit floats keep them to a thousandth of a millimetre
// however far out the model stands, and the placing as its node's
// translation in full precision.
TopoDS_Shape PlacedAtItsMiddle(const TopoDS_Shape& shape, const MbSolid& solid) {
  const MbCube box = solid.GetBoundingBox();
  const gp_Vec middle(std::round((box.pmin.x + box.pmax.x) / 2), std::round((box.pmin.y + box.pmax.y) / 2),
                      std::round((box.pmin.z + box.pmax.z) / 2));
  gp_Trsf toOrigin;
  toOrigin.SetTranslation(-middle);
  TopoDS_Compound local;
  BRep_Builder builder;
  builder.MakeCompound(local);
  builder.Add(local, shape.Moved(TopLoc_Location(toOrigin)));
  return local.Moved(TopLoc_Location(toOrigin.Inverted()));
}

bool FillDocument(const Document& document, const std::vector<MbExportItem>& items, std::size_t first,
                  std::size_t last, const MbStepData* mesh = nullptr) {
  const Handle(XCAFDoc_ShapeTool) shapes = document.Shapes();
  const Handle(XCAFDoc_ColorTool) colours = document.Colours();
  for (std::size_t i = first; i < last; ++i) {
    const MbExportItem& item = items[i];
    // Each body as the solid it is, never as a placed copy of another.
    TopoDS_Shape shape = gemkern::detail::OwnShape(SolidAccess::Shape(*item.solid));
    if (mesh && !gemkern::detail::MeshShape(shape, *mesh))
      return false;
    // A meshed solid goes to a mesh file: the document holds it as the
    // placing of a shape of its own round the origin.
    if (mesh)
      shape = PlacedAtItsMiddle(shape, *item.solid);
    const TDF_Label label = shapes->AddShape(shape, false);
    TDataStd_Name::Set(label, TCollection_ExtendedString(PrintableName(item.name).c_str(), true));
    const Quantity_Color colour(item.red / 255.0, item.green / 255.0, item.blue / 255.0, Quantity_TOC_sRGB);
    colours->SetColor(label, colour, XCAFDoc_ColorGen);
  }
  return true;
}

std::uint8_t Channel(double value) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

void ReadItem(const Document& document, const TDF_Label& label, std::vector<MbExportItem>& items) {
  MbExportItem item;
  item.solid = SolidAccess::Make(document.Shapes()->GetShape(label));
  if (!item.solid)
    return;
  Handle(TDataStd_Name) name;
  if (label.FindAttribute(TDataStd_Name::GetID(), name))
    item.name = TCollection_AsciiString(name->Get()).ToCString();
  Quantity_Color colour;
  const Handle(XCAFDoc_ColorTool) colours = document.Colours();
  if (colours->GetColor(label, XCAFDoc_ColorGen, colour) || colours->GetColor(label, XCAFDoc_ColorSurf, colour)) {
    double r, g, b;
    colour.Values(r, g, b, Quantity_TOC_sRGB);
    item.red = Channel(r);
    item.green = Channel(g);
    item.blue = Channel(b);
  }
  items.push_back(item);
}

// The code point of the UTF-8 sequence at 'at' and its length; a byte that
// starts no valid sequence counts as one Latin-1 character.
std::pair<char32_t, std::size_t> DecodeUtf8(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || at + length > text.size())
    return {lead, 1};
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80)
      return {lead, 1};
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  const bool shortest = code >= (length == 2 ? 0x80u : length == 3 ? 0x800u : 0x10000u);
  if (!shortest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {lead, 1};
  return {code, length};
}

// Whether the path's bytes are UTF-8 text: the kernel library decodes a file
// name as UTF-8, so a name that is not (a folder named in an older code
// page) would be read as another name, and the file written elsewhere (the
// byte before a slash taken with the next letters as one character, into
// the folder above). Such a path is refused before anything is written.
bool NamedInUtf8(const std::filesystem::path& path, const char* what, std::string* error) {
  const std::string text = path.string();
  for (std::size_t at = 0; at < text.size();) {
    const auto [code, length] = DecodeUtf8(text, at);
    if (length == 1 && code >= 0x80) {
      occt::SetError(error, std::string(what) + ": the name is no UTF-8 text, which file names must be: " + text);
      return false;
    }
    at += length;
  }
  return true;
}

void AppendHex(std::string& out, char32_t code, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out += kHex[(code >> shift) & 0xF];
}

// How many items a piece of a STEP export takes: the kernel keeps all it
// transfers for a file in memory (several times the file's size), so a
// large model is transferred and written in pieces, each released before
// the next.
constexpr std::size_t kStepItemsPerPiece = 256;

// Joins the pieces of a STEP export, each a whole file of its own, into one
// file: the header of the first, then the entities of every piece, their
// numbers moved on by those of the pieces before, with every character
// outside ASCII written as the format encodes it (EncodeStepText).
class StepJoiner {
public:
  explicit StepJoiner(std::ostream& out) : m_out(out) {}

  bool Add(const std::string& piece, std::string* error) {
    std::ifstream in(piece, std::ios::binary);
    if (!in) {
      occt::SetError(error, "STEP export: cannot read back " + piece);
      return false;
    }
    const bool first = m_pieces++ == 0;
    std::string line;
    bool inData = false;
    m_inString = m_quoteSeen = false;
    std::uint64_t highest = 0;
    while (std::getline(in, line)) {
      if (!inData) {
        inData = line == "DATA;";
        if (first)
          m_out << EncodeStepText(line) << '\n';
        continue;
      }
      if (!m_inString && line == "ENDSEC;")
        break;
      m_out << EncodeStepText(Renumbered(line, highest)) << '\n';
    }
    if (!inData || in.bad()) {
      occt::SetError(error, "STEP export: a piece of the file is damaged: " + piece);
      return false;
    }
    m_offset += highest;
    return true;
  }

  void Finish() { m_out << "ENDSEC;\nEND-ISO-10303-21;\n"; }

private:
  // The line with every entity number outside a text moved on by the
  // offset; 'highest' keeps the highest number read.
  std::string Renumbered(const std::string& line, std::uint64_t& highest) {
    std::string out;
    out.reserve(line.size() + 16);
    for (std::size_t at = 0; at < line.size(); ++at) {
      const char c = line[at];
      if (m_quoteSeen) {
        // A quote in a text ends it, unless another follows (a quote in it).
        m_quoteSeen = false;
        if (c == '\'') {
          out += c;
          continue;
        }
        m_inString = false;
      }
      if (m_inString) {
        m_quoteSeen = c == '\'';
        out += c;
        continue;
      }
      if (c == '\'')
        m_inString = true;
      if (c != '#' || at + 1 >= line.size() || !std::isdigit(static_cast<unsigned char>(line[at + 1]))) {
        out += c;
        continue;
      }
      std::uint64_t number = 0;
      while (at + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[at + 1])))
        number = number * 10 + static_cast<std::uint64_t>(line[++at] - '0');
      highest = std::max(highest, number);
      out += '#' + std::to_string(number + m_offset);
    }
    return out;
  }

  std::ostream& m_out;
  std::size_t m_pieces = 0;
  std::uint64_t m_offset = 0;
  bool m_inString = false;
  bool m_quoteSeen = false;
};

// The header's file name and originating system.
void FillStepHeader(STEPControl_Writer& writer, const std::string& fileName, const std::string& system) {
  APIHeaderSection_MakeHeader header(writer.Model());
  header.SetName(new TCollection_HAsciiString(fileName.c_str()));
  header.SetOriginatingSystem(new TCollection_HAsciiString(system.c_str()));
  // No author or organization is known: empty rather than placeholders.
  header.SetAuthorValue(1, new TCollection_HAsciiString(""));
  header.SetOrganizationValue(1, new TCollection_HAsciiString(""));
}

// The colour block of each solid (its presentation representation with the
// styles it assigns) in the order of the solids. The writer makes them in the
// order of a table hashed by the shapes' addresses, which differs from run to
// run; the geometry before them comes in the order of the items. The model is
// filled again: what precedes the first block as it was, then each block with
// what it refers to that is not in yet (a colour shared by several blocks
// then belongs to the first solid's).
void OrderColourBlocks(const Handle(StepData_StepModel)& model) {
  using Presentation = StepVisual_MechanicalDesignGeometricPresentationRepresentation;
  const Standard_Integer count = model->NbEntities();
  Standard_Integer first = 0;
  std::vector<std::pair<Standard_Integer, Handle(Presentation)>> blocks;  // (the solid's number, block)
  for (Standard_Integer i = 1; i <= count; ++i) {
    const Handle(Presentation) block = Handle(Presentation)::DownCast(model->Value(i));
    if (block.IsNull()) continue;
    if (first == 0) first = i;
    Standard_Integer solid = count + 1;
    if (const Handle(StepRepr_HArray1OfRepresentationItem)& styled = block->Items(); !styled.IsNull())
      for (Standard_Integer k = styled->Lower(); k <= styled->Upper(); ++k)
        if (const Handle(StepVisual_StyledItem) item = Handle(StepVisual_StyledItem)::DownCast(styled->Value(k));
            !item.IsNull() && !item->Item().IsNull())
          solid = std::min(solid, model->Number(item->Item()));
    blocks.emplace_back(solid, block);
  }
  if (blocks.size() < 2) return;
  std::stable_sort(blocks.begin(), blocks.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Handle(Standard_Transient)> entities;
  for (Standard_Integer i = 1; i <= count; ++i) entities.push_back(model->Value(i));
  model->ClearEntities();
  for (Standard_Integer i = 1; i < first; ++i) model->AddEntity(entities[static_cast<std::size_t>(i - 1)]);
  const Handle(Interface_Protocol) protocol = StepAP214::Protocol();
  for (const auto& block : blocks) model->AddWithRefs(block.second, protocol);
  // Anything of the blocks' part that no block refers to keeps its place
  // after them.
  for (const Handle(Standard_Transient)& entity : entities)
    if (!model->Contains(entity)) model->AddEntity(entity);
}

// One piece of a STEP export, a whole file of its own: the items from
// 'first', as many as a piece takes, with the header naming fileName.
bool WriteStepPiece(const std::string& piece, const std::filesystem::path& target, const std::string& fileName,
                    const std::vector<MbExportItem>& items, std::size_t first, const std::string& system,
                    std::string* error) {
  Document document;
  FillDocument(document, items, first, std::min(items.size(), first + kStepItemsPerPiece));
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  writer.SetColorMode(true);
  Interface_Static::SetCVal("write.step.schema", "AP214IS");
  Interface_Static::SetCVal("write.step.unit", "MM");
  if (!writer.Transfer(document.doc, STEPControl_AsIs)) {
    occt::SetError(error, "STEP export: cannot write " + target.string());
    return false;
  }
  OrderColourBlocks(writer.ChangeWriter().Model());
  FillStepHeader(writer.ChangeWriter(), fileName, system);
  if (writer.Write(piece.c_str()) != IFSelect_RetDone) {
    occt::SetError(error, "STEP export: cannot write " + target.string());
    return false;
  }
  return true;
}

} // namespace

std::string EncodeStepText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      out += text[at++];
      continue;
    }
    // One run of characters outside ASCII: \X2\ with four hex digits each
    // for the basic plane, \X4\ with eight for the others.
    int plane = -1;
    while (at < text.size() && static_cast<unsigned char>(text[at]) >= 0x80) {
      const auto [code, length] = DecodeUtf8(text, at);
      const int wanted = code > 0xFFFF ? 4 : 2;
      if (wanted != plane) {
        out += plane < 0 ? "" : "\\X0\\";
        out += wanted == 4 ? "\\X4\\" : "\\X2\\";
        plane = wanted;
      }
      AppendHex(out, code, plane == 4 ? 8 : 4);
      at += length;
    }
    out += "\\X0\\";
  }
  return out;
}

bool WriteStepFile(const std::filesystem::path& path, const std::vector<MbExportItem>& items, std::string* error,
                   const std::string& originatingSystem, const std::string& fileName) {
  if (!CheckItems(items, error) || !NamedInUtf8(path, "STEP export", error))
    return false;
  return occt::Guarded(error, "STEP export", false, [&] {
    PendingFile file(path);
    PendingFile piece(file.Path());
    const std::string headerName = fileName.empty() ? path.filename().string() : fileName;
    std::ofstream out(file.Path(), std::ios::binary | std::ios::trunc);
    StepJoiner joiner(out);
    for (std::size_t first = 0; first < items.size(); first += kStepItemsPerPiece) {
      if (!WriteStepPiece(piece.Path(), path, headerName, items, first, originatingSystem, error) ||
          !joiner.Add(piece.Path(), error))
        return false;
    }
    joiner.Finish();
    out.close();
    if (!out) {
      occt::SetError(error, "STEP export: cannot write " + path.string());
      return false;
    }
    return file.Commit(error);
  });
}

bool WriteGlbFile(const std::filesystem::path& path, const std::vector<MbExportItem>& items, const MbStepData& step,
                  std::string* error) {
  if (!CheckItems(items, error) || !NamedInUtf8(path, "glTF export", error))
    return false;
  return occt::Guarded(error, "glTF export", false, [&] {
    Document document;
    if (!FillDocument(document, items, 0, items.size(), &step)) {
      occt::SetError(error, "glTF export: a solid cannot be meshed");
      return false;
    }
    PendingFile file(path);
    RWGltf_CafWriter writer(file.Path().c_str(), true);
    writer.SetMergeFaces(true);  // one primitive per solid, not one per face
    writer.ChangeCoordinateSystemConverter().SetInputLengthUnit(0.001);
    writer.ChangeCoordinateSystemConverter().SetInputCoordinateSystem(RWMesh_CoordinateSystem_Zup);
    const TColStd_IndexedDataMapOfStringString metadata;
    if (!writer.Perform(document.doc, metadata, Message_ProgressRange())) {
      occt::SetError(error, "glTF export: cannot write " + path.string());
      return false;
    }
    return file.Commit(error);
  });
}

bool ReadStepFile(const std::filesystem::path& path, std::vector<MbExportItem>& items, std::string* error) {
  items.clear();
  if (!NamedInUtf8(path, "STEP import", error))
    return false;
  return occt::Guarded(error, "STEP import", false, [&] {
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    reader.SetColorMode(true);
    if (reader.ReadFile(path.string().c_str()) != IFSelect_RetDone) {
      occt::SetError(error, "STEP import: cannot read " + path.string());
      return false;
    }
    Document document;
    if (!reader.Transfer(document.doc)) {
      occt::SetError(error, "STEP import: no shapes in " + path.string());
      return false;
    }
    TDF_LabelSequence labels;
    document.Shapes()->GetFreeShapes(labels);
    for (const TDF_Label& label : labels)
      ReadItem(document, label, items);
    return true;
  });
}
