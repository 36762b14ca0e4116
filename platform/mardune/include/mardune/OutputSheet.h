#pragma once
// The framework's production sheets: a page of lines and texts in
// millimetres (origin at the lower left corner, Y up), as the drawing
// generator lays out views and the specification its table, and the writers
// that put pages into files: SVG, PDF (several pages) and DXF.
//
// Every writer writes a temporary file beside the target and moves it into
// place only when it is whole: a failed write leaves no file and an older
// file of the same name untouched. A failure gives false and a reason.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gemkern/MbCartPoint.h"

namespace output {

// Every figure a file, sheet or table shows is rounded one way, so that one
// length reads the same in the NC file, the drawing and the bill: halves away
// from zero, and a figure a millionth of its last place short of a half
// (4000.124999999 measured on a solid for 4000.125 typed) as the half. Values
// too large to carry the fraction, infinities and NaN come back as they are;
// no negative zero comes back.
double RoundToDecimals(double value, int decimals);
// The same to a whole number of STEPs (0.5, 5 or 10 as well as 0.01).
double RoundToStep(double value, double step);

// A number with a point as the decimal separator and the decimals given,
// whatever the locale, rounded as RoundToDecimals rounds it.
std::string FormatNumber(double value, int decimals);

// The file FOLDER/NAME+EXTENSION, blanks and the characters a file name
// cannot hold ("/\\:*?\"<>|" and controls) replaced by "_" in NAME, as the NC
// export names its files; an empty NAME is "part".
std::filesystem::path OutputFilePath(const std::wstring& folder, const std::wstring& name,
                                     const std::wstring& extension);

// The file names (without folder and extension) of the parts of one run, by
// their names as OutputFilePath makes them, none shared: parts whose names
// give one file name are numbered in their order ("Belt_1", "Belt_2").
std::vector<std::wstring> OutputFileStems(const std::vector<std::wstring>& names);
// The file FOLDER/STEM+EXTENSION of a stem OutputFileStems made, the stem as
// it is: a name cut to its longest is numbered after the cut, and the number
// is not cut off again.
std::filesystem::path StemFilePath(const std::wstring& folder, const std::wstring& stem,
                                   const std::wstring& extension);

enum class LineStyle { Visible, Hidden, Thin };

struct SheetLine {
  LineStyle style = LineStyle::Visible;
  std::vector<MbCartPoint> points;
  bool closed = false;
  bool filled = false;  // a closed line filled black (an arrowhead)
};

struct SheetCircle {
  LineStyle style = LineStyle::Visible;
  MbCartPoint centre;
  double radius = 0.0;
};

// A text whose baseline starts at 'at' (is centred on it when 'centred');
// height in millimetres, turned by 'angle' degrees counter-clockwise.
struct SheetText {
  MbCartPoint at;
  double height = 3.5;
  std::wstring text;
  // Above 0: a longer text is narrowed to it, down to half its width, and
  // one longer still is cut to fit, ending in "..." (FitText).
  double maxWidth = 0.0;
  bool centred = false;
  double angle = 0.0;
};

// The text whole when fits(text) holds; else its longest start of whole
// characters that fits with "..." after it, and the "..." that shows the cut
// ("..." alone when nothing fits with it). 'fits' holds for every start of a
// text it holds for.
std::wstring CutToFit(const std::wstring& text, const std::function<bool(const std::wstring&)>& fits);

// The font the writers set texts in, at kFontSizePerHeight times a text's
// height (an SVG reader lacking it takes a sans-serif of its own).
inline constexpr char kSheetFont[] = "DejaVu Sans";
inline constexpr double kFontSizePerHeight = 1.4;

// A text as every writer shows it, so that a drawing's files agree: its
// control characters as blanks; with a maxWidth, cut where its start no
// longer fits at half its width (CutToFit), and narrowed by 'narrowing'
// (below 1) where it is still wider than maxWidth. Widths are those of
// kSheetFont. 'holds' (when given) is what a writer's form further asks of a
// text, as the DXF's longest value: the text is cut where that fails too.
struct FittedText {
  std::wstring shown;
  double narrowing = 1.0;
};
FittedText FitText(const SheetText& text, const std::function<bool(const std::wstring&)>& holds = nullptr);

// The width a text of the height takes on the sheet, as near as the writers'
// font gives it.
double TextWidth(const std::wstring& text, double height);

enum class DimensionKind { Linear, Diameter, Angle };

// A dimension of a drawing in sheet millimetres; its text is the value
// measured on the part (the sheet's scale does not enter it).
// - Linear: the distance between the points a and b along 'along' (a unit
//   vector); the dimension line runs through 'at'.
// - Diameter: a and b are the two ends of a diameter of a hole; the leader
//   runs from b to 'at', where the text stands.
// - Angle: between the legs from 'centre' through a and through b; the arc
//   passes through 'at'.
struct SheetDimension {
  DimensionKind kind = DimensionKind::Linear;
  MbCartPoint a, b, centre, at;
  MbVector along{1.0, 0.0};
  std::wstring text;
  double lengthFactor = 1.0;  // millimetres of the part per sheet millimetre (the view's scale)
};

// What a dimension is drawn of: thin lines (extension, dimension and leader
// lines, the arc), filled arrowheads and its text.
struct DimensionPicture {
  std::vector<SheetLine> lines;
  SheetText text;
};
DimensionPicture PictureOf(const SheetDimension& dimension);

// The text height of dimensions and the size of their arrowheads, mm.
inline constexpr double kDimensionTextHeight = 2.5;
inline constexpr double kArrowLength = 2.5;

struct Sheet {
  double width = 420.0;  // A3 landscape
  double height = 297.0;
  std::vector<SheetLine> lines;
  std::vector<SheetCircle> circles;
  std::vector<SheetText> texts;
  std::vector<SheetDimension> dimensions;

  void AddLine(LineStyle style, std::vector<MbCartPoint> points, bool closed = false);
  void AddRectangle(LineStyle style, double x, double y, double w, double h);
  void AddText(double x, double y, double height, std::wstring text, double maxWidth = 0.0);
};

bool WriteSvg(const Sheet& sheet, const std::filesystem::path& path, std::string& error);
// One page per sheet, each of its own size.
bool WritePdf(const std::vector<Sheet>& pages, const std::filesystem::path& path, std::string& error);

// The head each writer puts at the start of a file it writes at a path: it
// names that path (its control characters as '?'), so that a later run
// knows the file for its own (output::InspectTarget, mardune/OutputTarget.h).
std::string PathMark(const std::filesystem::path& path);
std::string SvgHead(const std::filesystem::path& path);
std::string PdfHead(const std::filesystem::path& path);
std::string DxfHead(const std::filesystem::path& path);

// The files' contents as the writers write them at the path (no head naming
// a path when it is empty); DrawPdf writes the file as it is (for a
// temporary file of a whole write) and says whether it could.
std::string SvgText(const Sheet& sheet, const std::filesystem::path& path = {});
std::string DxfText(const Sheet& sheet, const std::filesystem::path& path = {});
bool DrawPdf(const std::vector<Sheet>& pages, const std::filesystem::path& file,
             const std::filesystem::path& path = {});

// ---- DXF

// The layer an entity goes on: name and colour number (1 red ... 7 white).
struct DxfLayer {
  std::string name = "0";
  int colour = 7;
  bool dashed = false;  // drawn with the dashed line type
};

// Entities in millimetres, written in the exchange format's R12 form (the
// widest read: POLYLINE, CIRCLE, TEXT, DIMENSION), which every DXF reader
// takes. A dimension is the DIMENSION entity with its definition points, its
// text and the anonymous block "*Dn" that holds its picture (what a reader
// shows); it names the dimension style of its view's scale ("STANDARD" at
// 1:1, else "SCALE_F" with the length factor F), so that a reader measuring
// it again finds the part's value.
class DxfDrawing {
public:
  void AddPolyline(const DxfLayer& layer, const std::vector<MbCartPoint>& points, bool closed);
  void AddCircle(const DxfLayer& layer, const MbCartPoint& centre, double radius);
  void AddText(const DxfLayer& layer, const MbCartPoint& at, double height, const std::wstring& text);
  void AddText(const DxfLayer& layer, const SheetText& text);
  void AddDimension(const DxfLayer& layer, const SheetDimension& dimension);
  // Writes the file whole; a file of that name other than one written there
  // before by this writer is left as it is and the write refused
  // (output::MayReplace). 'replaced' (when given) gets the path of the file
  // it replaced.
  bool Write(const std::filesystem::path& path, std::string& error,
             std::vector<std::filesystem::path>* replaced = nullptr) const;
  // The whole file's text, written at the path (DxfHead; none when empty).
  std::string Text(const std::filesystem::path& path = {}) const;

private:
  void UseLayer(const DxfLayer& layer);
  std::vector<DxfLayer> m_layers;
  std::string m_entities;
  std::string m_blocks;
  int m_dimensionBlocks = 0;
  std::vector<std::pair<std::string, double>> m_dimensionStyles;  // name, length factor
};

// A sheet as DXF: visible lines on layer "VISIBLE", hidden ones on "HIDDEN"
// (dashed), thin ones (frame, table) and texts on "THIN", dimensions on
// "DIMENSIONS" (colour 2).
bool WriteDxf(const Sheet& sheet, const std::filesystem::path& path, std::string& error);

// A drawing: the sheet as BASE.svg, BASE.pdf and BASE.dxf, one output
// written as one (zkapi::WriteFilesWhole): when one of them cannot be
// written, none is, and the older files of those names stay as they were.
// Nor is any written when a file of those names is other than a drawing's
// file written there before (output::MayReplace); 'replaced' (when given)
// gets the paths of the drawing's files it replaced.
bool WriteDrawingFiles(const Sheet& sheet, const std::filesystem::path& base, std::string& error,
                       std::vector<std::filesystem::path>* replaced = nullptr);

// Writes a file whole or not at all, by the rule of every file the program
// writes (zkapi/file_writing.h): 'write' gets the temporary file's path and
// answers whether it wrote it; error gets the system's reason where it
// gives one.
bool WriteWholeFile(const std::filesystem::path& path, std::string& error,
                    const std::function<bool(const std::filesystem::path&)>& write);
// The text as the whole file, by the same rule.
bool WriteWholeText(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace output
