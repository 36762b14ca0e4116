#pragma once
// The host's 3D model as a plug-in sees it: model objects in creation order,
// user objects with their kind GUID, type number and parameter record, bodies
// with faces and edges, layers and colours, selection and highlighting,
// phantoms and the keyboard state. Included by zkapi.h.
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gemkern/MbCartPoint3D.h"
#include "gemkern/MbPlacement3D.h"
#include "gemkern/MbVector3D.h"
#include "zkapi/zkapi.h"

// Kinds of model objects. The numbers the plug-in compares are the host's
// own; o3d_body is this host's choice. Every node of the tree answers
// o3d_UserObjectOperation; ZelkorAppl::GetObjectType tells the host's own
// construction objects apart (a point, a plane, a sketch, a curve, a box).
enum zkObj3dTypeEnum : std::int32_t {
  o3d_unknown = 0,
  o3d_planeXOY = 1,  // the default planes of a part
  o3d_planeXOZ = 2,
  o3d_planeYOZ = 3,
  o3d_pointCS = 4,  // the origin of a part
  o3d_sketch = 5,
  o3d_face = 6,
  o3d_edge = 7,
  o3d_vertex = 8,
  o3d_body = 9,
  o3d_planeOffset = 14,  // a construction plane
  o3d_bossExtrusion = 24,  // a solid made by the host (a box)
  o3d_point3D = 70,
  o3d_axisOX = 71,
  o3d_axisOY = 72,
  o3d_axisOZ = 73,
  o3d_surface = 127,
  o3d_UserObjectOperation = 584,  // a user object of an application library
  o3d_wireframe = 588,
  o3d_userWireframe = 602,
  o3d_UserDesignationObject3D = 607,
  o3d_UserDesignationCompObj = 611,
};

// Where a body takes its colour from.
enum zkUseColorEnum : std::int32_t {
  useColorOur = 0,     // its own colour
  useColorOwner = 1,   // the colour of the object that owns it
  useColorSource = 2,  // the colour of its source
  useColorLayer = 3,   // the colour of its layer
};

// Highlight levels of the choose manager.
enum zkChooseManagerTypeEnum : std::int32_t {
  zkChMAllColors = -1,
  zkChMLevel1ColorBase = 0,
  zkChMLevel1Color1 = 1,
  zkChMLevel1Color2 = 2,
  zkChMLevel2Color1 = 101,
};

namespace zelkor {
// Keys the plug-in asks about with IsKeyDown (the usual virtual-key numbers).
enum VirtualKeys : std::int32_t {
  Back = 8,
  Tab = 9,
  Enter = 13,
  Shift = 16,
  Control = 17,
  Alt = 18,
  Escape = 27,
  Space = 32,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Delete = 46,
};
// Whether the key is held now.
bool IsKeyDown(VirtualKeys key);
}  // namespace zelkor

namespace zkapi {

class IBody;
class IFace;
class IEdge;
class IVertex;
class IFeature;
class IModelObject;

// A reference to a model object that survives saving and opening: the
// object's number in its document and, for a part of one of its bodies, the
// body's result number and the face, edge or vertex index (-1: none).
struct ObjectRef {
  std::uint32_t object = 0;  // 0 refers to nothing
  std::int32_t body = -1;
  std::int32_t face = -1;
  std::int32_t edge = -1;
  std::int32_t vertex = -1;
  bool operator==(const ObjectRef&) const = default;
};

// One value of a parameter record.
using ParamValue = std::variant<std::int32_t, double, bool, std::wstring, std::vector<std::uint8_t>,
                                std::vector<double>, std::vector<ObjectRef>>;

// The parameter record of a user object: its kind GUID, its type number (the
// edit command that re-opens it) and typed values by key, kept in the order
// they were first set. It is what the document saves and what a builder reads.
class IUserParameters : public virtual IZelkorAPIObject {
public:
  virtual std::wstring GetGUID() const = 0;
  virtual int GetTypeNumber() const = 0;
  // Gives the record another type number (an editor that learns how the
  // object is built sets the edit command that re-opens it).
  virtual void SetTypeNumber(int typeNumber) = 0;
  virtual void SetParam(const std::wstring& key, const ParamValue& value) = 0;
  virtual std::optional<ParamValue> GetParam(const std::wstring& key) const = 0;
  virtual bool RemoveParam(const std::wstring& key) = 0;
  virtual std::vector<std::wstring> GetParamKeys() const = 0;
  // The keys that begin with the prefix (a family of keys, such as a form's
  // sizes): a build that reads them reads no other key by it.
  virtual std::vector<std::wstring> GetParamKeysStartingWith(const std::wstring& prefix) const {
    std::vector<std::wstring> keys = GetParamKeys();
    std::erase_if(keys, [&](const std::wstring& key) { return key.compare(0, prefix.size(), prefix) != 0; });
    return keys;
  }
};

// A whole number a record keeps as a double (a property's number, a point
// type): the number when the value is whole and lies within [lowest,
// highest]; none for any other (1e300, 2.5, NaN), which no cast may take.
inline std::optional<std::int64_t> WholeNumberIn(double value, std::int64_t lowest, std::int64_t highest) {
  constexpr double kBeyond = 9223372036854775808.0;  // 2^63, the first number past every int64
  if (!(value >= -kBeyond && value < kBeyond) || value != std::trunc(value)) return std::nullopt;
  const auto number = static_cast<std::int64_t>(value);
  if (number < lowest || number > highest) return std::nullopt;
  return number;
}

// A record's keys and values in the record's order (to compare two records).
using ParamValues = std::vector<std::pair<std::wstring, ParamValue>>;
inline ParamValues ValuesOf(const IUserParameters& record) {
  ParamValues values;
  for (const std::wstring& key : record.GetParamKeys())
    if (auto value = record.GetParam(key)) values.emplace_back(key, std::move(*value));
  return values;
}

// Anything in the model: a node of the tree, a body, a face, an edge.
class IModelObject : public virtual IZelkorAPIObject {
public:
  virtual zkObj3dTypeEnum GetObjectType() const = 0;
  virtual std::wstring GetName() const = 0;
  virtual void SetName(const std::wstring& name) = 0;
  // The node of the model tree that made this object (itself for a node).
  virtual SmartPtr<IFeature> GetFeature() = 0;
  virtual SmartPtr<IPart> GetPart() = 0;
  // A reference that finds the object again after saving and opening.
  virtual ObjectRef GetRef() const = 0;
  // Commits changes made to the object (rebuilds a node and what follows it).
  virtual bool Update() = 0;
};

// A node of the model tree.
class IFeature : public virtual IZelkorAPIObject {
public:
  // The node's result bodies by result number; a number without a body is an
  // empty entry.
  virtual std::vector<SmartPtr<IBody>> GetResultBodies() = 0;
  // Whether the last build of the node succeeded.
  virtual bool IsValid() const = 0;
};

// A user object of an application library: a model-tree node whose geometry
// the library's builder makes from its parameter record. The same object
// answers IUserParameters (its committed record).
class IUserObject3D : public virtual IModelObject {
public:
  // The object's parameter interface: the typed view registered for its kind,
  // or the record itself.
  virtual SmartPtr<IAPIObject> GetParameterObject() = 0;
  // A detached copy of the committed record to edit; SetParameters commits a
  // record of the same kind, values and type number (and rebuilds when the
  // object is in the tree).
  virtual SmartPtr<IUserParameters> CloneParameters() const = 0;
  virtual bool SetParameters(const SmartPtr<IUserParameters>& record) = 0;
  // Whether the object is a node of its part's tree yet.
  virtual bool IsInModel() const = 0;
};

// How a surface takes the light, each 0 to 1, in the host's order.
struct OpticalCoefficients {
  double ambient = 0.5;
  double diffuse = 0.6;
  double specularity = 0.8;
  double shininess = 0.8;
  double transparency = 0.0;
  double emission = 0.0;
  bool operator==(const OpticalCoefficients&) const = default;
};

class IColorParam : public virtual IZelkorAPIObject {
public:
  virtual zkUseColorEnum GetUseColor() const = 0;
  virtual void SetUseColor(zkUseColorEnum use) = 0;
  virtual COLORREF GetColor() const = 0;
  virtual void SetColor(COLORREF color) = 0;
  // The host's defaults until set.
  virtual OpticalCoefficients GetOpticalCoefficients() const { return {}; }
  virtual void SetOpticalCoefficients(const OpticalCoefficients& coefficients) { (void)coefficients; }
};

class IBody : public virtual IModelObject {
public:
  // The body's result number within its node.
  virtual std::uint32_t GetResultNumber() const = 0;
  virtual std::vector<SmartPtr<IFace>> GetFaces() = 0;
  virtual std::vector<SmartPtr<IEdge>> GetEdges() = 0;
  // The layer the body is on (0: the default layer).
  virtual int GetLayerId() const = 0;
  virtual bool SetLayerId(int layerId) = 0;
  virtual bool IsVisible() const = 0;
  virtual void SetVisible(bool visible) = 0;
};

class IFace : public virtual IModelObject {
public:
  virtual SmartPtr<IBody> GetBody() = 0;
  virtual int GetIndex() const = 0;
  virtual std::vector<SmartPtr<IEdge>> GetEdges() = 0;
};

class IEdge : public virtual IModelObject {
public:
  virtual SmartPtr<IBody> GetBody() = 0;
  virtual int GetIndex() const = 0;
  // The faces on either side of the edge; empty for a free edge.
  virtual SmartPtr<IFace> GetFacePlus() = 0;
  virtual SmartPtr<IFace> GetFaceMinus() = 0;
  // Whether the two faces join without a crease.
  virtual bool IsSmooth() const = 0;
  // The vertices the edge runs from and to (one for a closed edge, such as
  // a circle); none where the edge has no vertex.
  virtual SmartPtr<IVertex> GetBeginVertex() { return {}; }
  virtual SmartPtr<IVertex> GetEndVertex() { return {}; }
};

// A point where edges of a body meet.
class IVertex : public virtual IModelObject {
public:
  virtual SmartPtr<IBody> GetBody() = 0;
  virtual int GetIndex() const = 0;
  virtual MbCartPoint3D GetPoint() const = 0;
};

class ILayer3D : public virtual IZelkorAPIObject {
public:
  virtual int GetLayerId() const = 0;
  virtual std::wstring GetName() const = 0;
  virtual void SetName(const std::wstring& name) = 0;
  virtual COLORREF GetColor() const = 0;
  virtual void SetColor(COLORREF color) = 0;
  // Commits the name and colour (the layer's bodies show the new colour).
  virtual bool Update() = 0;
};

class ILayers3D : public virtual IZelkorAPIObject {
public:
  virtual int GetCount() const = 0;
  virtual SmartPtr<ILayer3D> GetLayer(int index) = 0;
  virtual SmartPtr<ILayer3D> GetLayerByName(const std::wstring& name) = 0;
  // A new layer without a name; it counts once it has been updated.
  virtual SmartPtr<ILayer3D> AddLayer() = 0;
};

class IDocument3DManager : public virtual IZelkorAPIObject {
public:
  virtual SmartPtr<ILayers3D> GetLayers() = 0;
  virtual bool Update() = 0;
};

// The user's selection (what the property list shows).
class ISelectionManager : public virtual IZelkorAPIObject {
public:
  virtual std::vector<SmartPtr<IZelkorAPIObject>> GetSelected() = 0;
  virtual bool Select(const SmartPtr<IZelkorAPIObject>& object) = 0;
  virtual void UnselectAll() = 0;
};

// Highlighting of objects by a running command.
class IChooseManager : public virtual IZelkorAPIObject {
public:
  virtual zkChooseManagerTypeEnum GetChooseType() const = 0;
  virtual void SetChooseType(zkChooseManagerTypeEnum type) = 0;
  virtual bool Choose(const SmartPtr<IZelkorAPIObject>& object) = 0;
  // Chooses every present entry of the list; false when none was chosen.
  virtual bool ChooseList(const std::vector<SmartPtr<IZelkorAPIObject>>& objects) = 0;
  virtual bool UnChoose(const SmartPtr<IZelkorAPIObject>& object) = 0;
  // Unchooses the objects of one level, or all with zkChMAllColors.
  virtual void UnChooseAll(zkChooseManagerTypeEnum type) = 0;
  virtual bool IsChosen(const SmartPtr<IZelkorAPIObject>& object) const = 0;
  // A label the view writes beside an object (a command's number of it);
  // an empty text takes it away. Unchoosing every level takes every label
  // away as well.
  virtual void SetLabel(const SmartPtr<IZelkorAPIObject>& object, const std::wstring& text) = 0;
};

// A phantom: display-only geometry a command shows while it runs.
class IExternalTessellationObject : public virtual IZelkorAPIObject {
public:
  virtual void SetTriangles(const std::vector<float>& points, const std::vector<std::int32_t>& indices) = 0;
  // Triangles made only when the view first draws them: a phantom nobody
  // looks at costs no meshing. Replaces what SetTriangles gave.
  using TriangleSource = std::function<void(std::vector<float>& points, std::vector<std::int32_t>& indices)>;
  virtual void SetTriangleSource(TriangleSource source) = 0;
  virtual void SetPlacements(const std::vector<double>& matrices) = 0;  // 16 values a matrix
  virtual void SetColor(COLORREF color, double transparency) = 0;
  virtual void Show(bool visible) = 0;
  virtual bool IsVisible() const = 0;
  virtual void Clear() = 0;
};

class IExternalTessellationManager : public virtual IZelkorAPIObject {
public:
  virtual SmartPtr<IExternalTessellationObject> CreateObject() = 0;
  virtual bool RemoveObject(const SmartPtr<IExternalTessellationObject>& object) = 0;
};

// Keys held while an event arrives.
class IPressedKeys : public virtual IZelkorAPIObject {
public:
  virtual bool IsPressed(zelkor::VirtualKeys key) const = 0;
};

// An application library as the library manager names it.
class ILibrary : public virtual IZelkorAPIObject {
public:
  virtual std::wstring GetName() const = 0;
  virtual std::wstring GetFileName() const = 0;
};

}  // namespace zkapi

using zkapi::IChooseManager;
using zkapi::IColorParam;
using zkapi::IDocument3DManager;
using zkapi::ILayer3D;
using zkapi::ILayers3D;
using zkapi::IUserObject3D;
using zkapi::IUserParameters;

using IAPIObjectPtr = zkapi::SmartPtr<zkapi::IAPIObject>;
using IZelkorAPIObjectPtr = zkapi::SmartPtr<zkapi::IZelkorAPIObject>;
using IModelObjectPtr = zkapi::SmartPtr<zkapi::IModelObject>;
using IFeaturePtr = zkapi::SmartPtr<zkapi::IFeature>;
using IUserObject3DPtr = zkapi::SmartPtr<zkapi::IUserObject3D>;
using IUserParametersPtr = zkapi::SmartPtr<zkapi::IUserParameters>;
using IVertexPtr = zkapi::SmartPtr<zkapi::IVertex>;
using IBodyPtr = zkapi::SmartPtr<zkapi::IBody>;
using IFacePtr = zkapi::SmartPtr<zkapi::IFace>;
using IEdgePtr = zkapi::SmartPtr<zkapi::IEdge>;
using IColorParamPtr = zkapi::SmartPtr<zkapi::IColorParam>;
using ILayer3DPtr = zkapi::SmartPtr<zkapi::ILayer3D>;
using ILayers3DPtr = zkapi::SmartPtr<zkapi::ILayers3D>;
using IDocument3DManagerPtr = zkapi::SmartPtr<zkapi::IDocument3DManager>;
using ISelectionManagerPtr = zkapi::SmartPtr<zkapi::ISelectionManager>;
using IChooseManagerPtr = zkapi::SmartPtr<zkapi::IChooseManager>;
using IExternalTessellationObjectPtr = zkapi::SmartPtr<zkapi::IExternalTessellationObject>;
using IExternalTessellationManagerPtr = zkapi::SmartPtr<zkapi::IExternalTessellationManager>;
using IPressedKeysPtr = zkapi::SmartPtr<zkapi::IPressedKeys>;
using ILibraryPtr = zkapi::SmartPtr<zkapi::ILibrary>;
