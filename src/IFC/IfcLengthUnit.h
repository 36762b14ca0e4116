#pragma once
// The length, plane angle and mass density units of an IFC file. The import works in
// millimetres and degrees: after reading, every length the import takes
// (coordinates, depths, section sizes, radii) is brought from the file's unit
// into millimetres, and every plane angle (section slopes, the parameters
// that trim a circle) into degrees.
class BuildingModel;

namespace ifc::import4 {

// Millimetres per length unit of the file: its project's length unit (an SI
// unit with its prefix, or a unit converted from one). A file that states no
// length unit is taken to be in millimetres. A unit that cannot be worked out
// (not of metres, a factor that is not above 0, no factor, a chain of more
// than 8 units) throws BadIfcData, as does a unit longer than the model
// extent, in which every size of the file would leave the model's range.
double millimetresPerUnit(const BuildingModel& model);

// Multiplies the lengths the import reads by the factor (nothing for 1);
// BadIfcData when one leaves the range of numbers.
void scaleLengths(BuildingModel& model, double factor);

// Degrees per plane angle unit of the file: its project's plane angle unit
// (radians, or a unit converted from them). A file that states none is taken
// to be in degrees. A unit that cannot be worked out throws BadIfcData, as
// for the length unit.
double degreesPerAngleUnit(const BuildingModel& model);

// Multiplies the plane angles the import reads by the factor (nothing for 1).
void scaleAngles(BuildingModel& model, double factor);

// Kilograms per cubic metre per mass density unit of the file: its project's
// mass density unit (a derived unit of a mass unit over a length unit cubed,
// as g/cm3). A file that states none is taken to be in kg/m3. A unit that is
// no mass per volume, or of units that cannot be worked out, throws BadIfcData.
double kilogramsPerCubicMetrePerUnit(const BuildingModel& model);

// Multiplies the mass density measures of the file's properties by the
// factor (nothing for 1).
void scaleDensities(BuildingModel& model, double factor);

}  // namespace ifc::import4
