#pragma once
// The STEP reader of the IFC core library. It reads the file's bytes itself
// (any file name and extension), refuses a file that is not a complete STEP
// exchange file, lets the IFC library build the entities and then fills in
// the segments of indexed poly-curves, which that library does not read.
//
// A refused or unreadable file leaves the model empty and is reported as an
// error message through the reader's message callback.
#include <string>

#include <ifcpp/model/BuildingModel.h>
#include <ifcpp/reader/ReaderSTEP.h>

class IfcCoreReader : public ReaderSTEP {
public:
  void loadModelFromFile(const std::wstring& filePath, shared_ptr<BuildingModel>& targetModel) override;
  void loadModelFromString(std::string& content, shared_ptr<BuildingModel>& targetModel) override;
  // Passes the messages on without the library's complaints about the
  // segments of indexed poly-curves, which this reader reads itself.
  void messageCallback(shared_ptr<Message> message) override;
  using ReaderSTEP::messageCallback;
};

namespace ifccore {

// Why the text is not a complete STEP exchange file, or empty when it is:
// it must open with ISO-10303-21; and close with END-ISO-10303-21;.
std::wstring CheckExchangeFile(const std::string& content);

// Sets the segments of every indexed poly-curve of the model from the
// entity's own text in the file. An entity whose segment list cannot be read
// gets none.
void FillIndexedPolyCurveSegments(const std::string& content, BuildingModel& model);

// The lines of a message text ("#id=IfcClass: reason", one per line) less
// those about indexed poly-curves.
std::wstring WithoutIndexedPolyCurveLines(const std::wstring& text);

}  // namespace ifccore
