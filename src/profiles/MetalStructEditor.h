#pragma once
// The object editor of metal profiles. Every road that makes or changes a
// profile ends here: the profile commands, the profile's property sheet and
// the features that place profiles for the user. The editor writes the
// profile's parameters (section, orientation, specification settings), has
// the framework commit and build the profiles, and then gives each one its
// name, mass settings, reference-book location and body properties. While a
// command runs it draws the profile's phantom: the full one, or a light wire
// phantom of the two end sections and, for a straight profile, its box.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ed_Ferrolan.h"
#include "gemkern/MbFloatPoint3D.h"
#include "mardune/MetalStructParam.h"

class MetalStructEditor : public FerrolanShapeEditor {
public:
  MetalStructEditor(std::shared_ptr<ShapeMng> owner, bool editProc);
  ~MetalStructEditor() override;
  MetalStructEditor(const MetalStructEditor&) = delete;
  MetalStructEditor& operator=(const MetalStructEditor&) = delete;

  // One new profile filled from the configuration's last-used values; false
  // when the framework made none.
  bool CreateNewObjectByConfig() override;
  // An existing profile to edit; the first one's material name becomes the
  // editor's, so that the panel shows what the profile keeps.
  IAPIObjectPtr AddObject(const IModelObjectPtr& object) override;
  // Commits and builds the edited profiles and gives each its properties;
  // a new profile's values become the configuration's last-used values.
  // False when one profile could not be built.
  bool CreateObject() override;
  // Tells the user why each profile of the last CreateObject was not built.
  void ReportBuildErrors() const;
  std::wstring GetWorkObjectGuid() const override;
  int GetEditCommand() const override { return m_editCommand; }
  // The full phantom when all phantoms are shown, else the light one.
  bool ShowPhantom() override;

  // The section of the edited profiles from a source: a catalogue section
  // from the section parameters already written (the path is not used), or
  // a user section from a section file. On failure the section source goes
  // back to what it was, the contours stay, the answer is false and
  // GetSketchError tells why. Profile 0 gets the section; the others take it
  // from profile 0.
  bool SetSketch(const std::wstring& path, AssortmentType type);
  // A user section from a section file chosen in the fragment library, read
  // from a copy of it (HandleFragmentFromLib; removed after), as SetSketch.
  // On failure GetSketchError is the message that names the chosen file and
  // the reader's reason.
  bool SetUserSectionFile(const std::wstring& chosen);
  const std::wstring& GetSketchError() const { return m_sketchError; }
  // After a catalogue section was chosen: its designation becomes the
  // material name of the editor and of every edited profile (the steel grade
  // chosen with it stays what the mass calculation reads).
  void TakeSectionMaterial();

  // Setters act on every edited profile, getters read profile 0.
  void SetAssortmentType(AssortmentType type);
  AssortmentType GetAssortmentType();
  void SetPackedTarsaParams(const std::vector<std::uint8_t>& packed);
  std::vector<std::uint8_t> GetPackedTarsaParams();
  void SetPackedQuorrelParams(const std::vector<std::uint8_t>& packed);
  std::vector<std::uint8_t> GetPackedQuorrelParams();
  void SetPackedUserParams(const std::vector<std::uint8_t>& packed);
  std::vector<std::uint8_t> GetPackedUserParams();
  void SetBuildingType(MetalStructBuildingType type);
  void SetIsWeightCentre(bool weightCentre);
  void SetMirror(bool mirror);
  // Offsets and rotation angle to 0; with resetPosMetalStruct also no
  // positioning profile.
  void ResetOrientationParams(bool resetPosMetalStruct);
  // Whether edited profile 'index' can be built.
  bool Valid(std::int32_t index);
  // The specification section; the value type follows it (2 for the
  // materials section, 1 otherwise). 0xFFFFFFFF without settings.
  void SetSpcSectionNumber(std::uint32_t section);
  std::uint32_t GetSpcSectionNumber();
  // Host property 4 (the material) of profile 0's first body, when it holds
  // a text; otherwise the text is left as it was.
  void GetTarsaMaterialFromProperties(std::wstring& material) const;
  // The light wire phantom of profile 0; false (and hidden) when the profile
  // has no path or section yet.
  bool ShowLightPhantom();

  // The object as a profile; empty for anything else.
  static IUserObject3DPtr GetMetalStructObj(const IModelObjectPtr& object);
  // The name a profile gets from its catalogue section: the designation up
  // to its first ';', without the special symbols.
  static std::wstring ExtractOperatonName(const IAPIObjectPtr& params);
  // The name a profile gets from its section, whatever its source: the
  // catalogue's designation as above, a user section's name, a standard
  // section's sortament (else standard and size), an imported section's
  // designation; empty when the section names nothing.
  static std::wstring SectionName(const IMetalStructObject3DParamPtr& profile);

  // The edit command of a building type; 0 for msb_Unknown and other values.
  static int EditCommandOf(MetalStructBuildingType type);
  // The wire of the light phantom of one profile: points (x, y, z each) and
  // polylines in the host's edge format (a count, then that many point
  // indices). False when the profile has no section contours.
  bool GetLightTesselation(const IAPIObjectPtr& params, std::vector<float>& points,
                           std::vector<std::int32_t>& edges) const;

private:
  struct Material {
    std::wstring name;
    std::wstring location;
    double density = 0.0;
  };

  void SetEditCommand(int command) { m_editCommand = command; }
  IMetalStructObject3DParamPtr Profile0();
  template <class Fn>
  void ForEachProfile(Fn fn);
  template <class Source>
  void SetPacked(Source source, const std::vector<std::uint8_t>& packed);
  template <class Source>
  std::vector<std::uint8_t> GetPacked(Source source);
  // The section number; for new profiles also writes profile 0's values into
  // the configuration as the last-used ones.
  std::uint32_t TakeSectionNumber();
  bool StoreLastUsedValues(std::uint32_t& section);
  Material MaterialOfProfile0();
  bool SetCatalogueSketch(const IMetalStructObject3DParamPtr& profile);
  void LinkToProfile0();
  void GiveProperties(UserObjectParam& entry, const Material& material, int command, std::uint32_t section);
  // The catalogue section a new profile starts from without a configured
  // one: packed, its contours (empty when they cannot be drawn), its
  // designation and the name it gives the profile.
  struct DefaultSection {
    std::vector<std::uint8_t> packed;
    MbContourPtrList contours;
    std::wstring designation;
    std::wstring name;
  };
  // Gives the profile the default catalogue section, worked out once for the
  // editor (an import makes thousands of new profiles in one command); none
  // when the profile takes no catalogue section or the catalogue has none.
  const DefaultSection* LoadDefaultSection(const IMetalStructObject3DParamPtr& profile);
  // The name a catalogue designation gives a profile.
  static std::wstring NameOfDesignation(std::wstring designation);

  int m_editCommand;
  std::wstring m_sketchError;
  std::optional<DefaultSection> m_defaultSection;
};

// The four corners of a profile's section at one butt (specific points 3, 9,
// 7 and 1: round the rectangle), appended; nothing without specific points.
void GetContourGabaritPoints(const IMetalStructObject3DParamPtr& profile, bool begin,
                             std::vector<MbFloatPoint3D>& points);

