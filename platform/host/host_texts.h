#pragma once
// The host program's own words in the lines it prints (a summary, the places
// of the base-point table, the prompt of the running command), in the
// interface language: English, or Russian when the host speaks it.
#include <initializer_list>
#include <string>

namespace zkhost {

class HostApplication;

// Each text's "{}" stand for its values, in order.
enum class HostText {
  Summary,               // objects, bodies
  SummaryFailed,         // objects that failed to build
  ObjectMass,            // name, kg
  TotalMass,             // kg
  Exported,              // bodies, file
  Specification,         // positions, kg, file
  Registrations,         // all, command, resource
  NoContextMenu,
  Prompt,                // the prompt
  Help,                  // library, topic, folder
  PlaceUndefined,        // the base-point table's places, 0 to 9 in order
  PlaceLeftBottom,
  PlaceLeftMiddle,
  PlaceLeftTop,
  PlaceTopCentre,
  PlaceRightTop,
  PlaceRightMiddle,
  PlaceRightBottom,
  PlaceBottomCentre,
  PlaceCentre,
  Deleted,               // the deleted object's name, what became of the objects that used it
  DeletedUnbuilt,        // object number, name, why it cannot be built
  DeletedWithout,        // object number, name
  DeletedMember,         // object number, name of a macro made on the deleted object
  ChangedUnbuilt,        // the property changed, the objects it leaves unbuilt
  PlacedUnbuilt,         // the placed part's name, its objects that cannot be built
  InPlaceEditUnbuilt,    // the part edited in place, the assembly's objects it leaves unbuilt
};

// The text in the application's interface language with its values put in.
std::string Say(const HostApplication& app, HostText text, std::initializer_list<std::string> values = {});

}  // namespace zkhost
