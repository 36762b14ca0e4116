// The host's 3D model: records, user objects, bodies, layers, selection,
// highlighting, phantoms, keys, builders and the parts that hold the tree.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "gemkern/MbCurve3D.h"
#include "gemkern/SolidMaker.h"
#include "zkapi/builders.h"
#include "zkapi/host.h"

namespace zkhost {

// ---- records and views

int HostParameterRecord::s_buildsRunning = 0;

// One counter serves all records, so no two calls give the same number. Two records share a
// revision only when one took it from the other, as KeptCopy does.
std::uint64_t HostParameterRecord::NextRevision() {
  static std::uint64_t last = 0;
  return ++last;
}

// Called by the reading methods, so that a later change to a key no build looked at does not make
// the object due. Only the hash of the key is kept, in sorted order for the binary search in
// ReadByBuild. Two keys with one hash can cause a needless rebuild but not a missed one. Outside a
// build nothing is noted.
void HostParameterRecord::NoteRead(const std::wstring& key) const {
  if (s_buildsRunning == 0 || m_readAll) return;
  const std::size_t hash = std::hash<std::wstring>()(key);
  const auto at = std::lower_bound(m_readKeys.begin(), m_readKeys.end(), hash);
  if (at == m_readKeys.end() || *at != hash) m_readKeys.insert(at, hash);
}

// Once everything counts as read, the single keys and prefixes add nothing: ReadByBuild looks at
// m_readAll first, and the other two Note methods return early.
void HostParameterRecord::NoteReadAll() const {
  if (s_buildsRunning == 0) return;
  m_readAll = true;
  m_readKeys.clear();
  m_readPrefixes.clear();
}

// A prefix also covers keys that do not exist yet: after a build has listed the keys starting with
// "a:", adding "a:7" counts as a change to something it read.
void HostParameterRecord::NoteReadPrefix(const std::wstring& prefix) const {
  if (s_buildsRunning == 0 || m_readAll) return;
  if (std::find(m_readPrefixes.begin(), m_readPrefixes.end(), prefix) == m_readPrefixes.end())
    m_readPrefixes.push_back(prefix);
}

// The comparison asks whether the key starts with the prefix, so a noted empty prefix matches
// every key.
bool HostParameterRecord::ReadByBuild(const std::wstring& key) const {
  return m_readAll || std::binary_search(m_readKeys.begin(), m_readKeys.end(), std::hash<std::wstring>()(key)) ||
         std::any_of(m_readPrefixes.begin(), m_readPrefixes.end(),
                     [&](const std::wstring& prefix) { return key.compare(0, prefix.size(), prefix) == 0; });
}

// Must run before the value is touched, so that whoever is told can still take the old state.
void HostParameterRecord::WillChange() const {
  if (m_user) m_user->WillChange(true);
}

// The revision moves only for a key that a build has read. HostUserObject::Build stores the
// revision it was made from, so any other key can change without the two drifting apart.
void HostParameterRecord::Changed(const std::wstring& key) {
  if (ReadByBuild(key)) m_revision = NextRevision();
}

// Reads of the type number are not noted here, so any real change of it takes a new revision.
void HostParameterRecord::SetTypeNumber(int typeNumber) {
  if (typeNumber == m_type) return;
  WillChange();
  m_type = typeNumber;
  m_revision = NextRevision();
}

// Setting an equal value returns before WillChange, so it neither gives notice nor moves the
// revision. A replaced value keeps its place and a new key goes to the end, so GetParamKeys lists
// keys in the order they were first set.
void HostParameterRecord::SetParam(const std::wstring& key, const zkapi::ParamValue& value) {
  for (auto& kv : m_values)
    if (kv.first == key) {
      if (kv.second == value) return;
      WillChange();
      kv.second = value;
      Changed(key);
      return;
    }
  WillChange();
  m_values.emplace_back(key, value);
  Changed(key);
}

// The read is noted before the search, so a key the build found missing counts too: adding it
// later moves the revision.
std::optional<zkapi::ParamValue> HostParameterRecord::GetParam(const std::wstring& key) const {
  NoteRead(key);
  for (const auto& kv : m_values)
    if (kv.first == key) return kv.second;
  return std::nullopt;
}

// Gives no notice and leaves the revision alone when the key is absent.
bool HostParameterRecord::RemoveParam(const std::wstring& key) {
  auto it = std::find_if(m_values.begin(), m_values.end(), [&](const auto& kv) { return kv.first == key; });
  if (it == m_values.end()) return false;
  WillChange();
  m_values.erase(it);
  Changed(key);
  return true;
}

// The list depends on which keys exist, so any later change, even to a key the caller skips, has
// to count as read.
std::vector<std::wstring> HostParameterRecord::GetParamKeys() const {
  NoteReadAll();
  std::vector<std::wstring> keys;
  for (const auto& kv : m_values) keys.push_back(kv.first);
  return keys;
}

std::vector<std::wstring> HostParameterRecord::GetParamKeysStartingWith(const std::wstring& prefix) const {
  NoteReadPrefix(prefix);
  std::vector<std::wstring> keys;
  for (const auto& kv : m_values)
    if (kv.first.compare(0, prefix.size(), prefix) == 0) keys.push_back(kv.first);
  return keys;
}

// Whoever holds the copy can read any value without this record noticing, so all of it counts as
// read now. Unlike KeptCopy, the revision and the noted reads are not handed over.
SmartPtr<HostParameterRecord> HostParameterRecord::Clone() const {
  NoteReadAll();
  auto copy = zkapi::MakeObject<HostParameterRecord>(m_guid, m_type);
  copy->m_values = m_values;
  return copy;
}

// Reads the members directly and notes nothing, since keeping a state is not a build's use of it.
// The revision goes along, so the copy still compares equal to a build made from this state.
SmartPtr<HostParameterRecord> HostParameterRecord::KeptCopy() const {
  auto copy = zkapi::MakeObject<HostParameterRecord>(m_guid, m_type);
  copy->m_values = m_values;
  copy->m_revision = m_revision;
  // The copy stands for this state: what builds read of it still decides
  // whether a later change makes its object due.
  copy->m_readKeys = m_readKeys;
  copy->m_readAll = m_readAll;
  copy->m_readPrefixes = m_readPrefixes;
  return copy;
}

std::wstring FormatParamValue(const zkapi::ParamValue& value) {
  struct Visitor {
    // The shortest text that reads back as the same number: in plain
    // decimals from a millionth to 1e15 ("2000000", not "2e+06"), beyond
    // them with an exponent; never a negative zero.
    static std::wstring Number(double v) {
      // Adding positive zero turns -0.0 into 0.0 and leaves other numbers as they are.
      v += 0.0;
      const double size = std::fabs(v);
      // The bounds also keep the fixed form short enough for the buffer: 1e300 written in plain
      // decimals would need 301 characters.
      const bool plain = size == 0 || (size >= 1e-6 && size < 1e15);
      char buf[64];
      const auto end =
          std::to_chars(buf, buf + sizeof buf, v, plain ? std::chars_format::fixed : std::chars_format::general).ptr;
      return FromUtf8(std::string(buf, end));
    }
    std::wstring operator()(std::int32_t v) const { return std::to_wstring(v); }
    std::wstring operator()(double v) const { return Number(v); }
    std::wstring operator()(bool v) const { return v ? L"1" : L"0"; }
    std::wstring operator()(const std::wstring& v) const { return v; }
    std::wstring operator()(const std::vector<std::uint8_t>& v) const {
      static const wchar_t* digits = L"0123456789abcdef";
      std::wstring out;
      // High half first, two digits for each byte: 0x3f becomes "3f", and 5 becomes "05".
      for (auto b : v) out += {digits[b >> 4], digits[b & 15]};
      return out;
    }
    std::wstring operator()(const std::vector<double>& v) const {
      std::wstring out;
      for (size_t i = 0; i < v.size(); ++i) out += (i ? L"," : L"") + Number(v[i]);
      return out;
    }
    // Object 12, body 0, face 3 and no edge give "12/0/3/-1". The fifth number appears only when
    // the reference names a vertex, so references without one keep four numbers.
    std::wstring operator()(const std::vector<zkapi::ObjectRef>& v) const {
      std::wstring out;
      for (size_t i = 0; i < v.size(); ++i)
        out += (i ? L"," : L"") + std::to_wstring(v[i].object) + L"/" + std::to_wstring(v[i].body) + L"/" +
               std::to_wstring(v[i].face) + L"/" + std::to_wstring(v[i].edge) +
               (v[i].vertex >= 0 ? L"/" + std::to_wstring(v[i].vertex) : std::wstring());
      return out;
    }
  };
  return std::visit(Visitor{}, value);
}

// Compares letters without regard to case and everything else exactly: the same identifier with
// and without braces differs in length and does not match.
bool SameGuid(const std::wstring& a, const std::wstring& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
         });
}

namespace {

// A plain list searched from the front, because equality is SameGuid and ignores case, which an
// ordinary map over the text would not. T needs a default value, which stands for "not
// registered".
template <class T>
class GuidTable {
public:
  // Registering again replaces the value in place, so there is at most one entry for a GUID
  // whatever its letter case.
  void Set(const std::wstring& guid, T value) {
    for (auto& e : m_entries)
      if (SameGuid(e.first, guid)) {
        e.second = std::move(value);
        return;
      }
    m_entries.emplace_back(guid, std::move(value));
  }
  bool Remove(const std::wstring& guid) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& e) { return SameGuid(e.first, guid); });
    if (it == m_entries.end()) return false;
    m_entries.erase(it);
    return true;
  }
  // Returned by value, so the caller's copy outlives a Set or Remove made while it is in use, for
  // example by a builder that registers another.
  T Find(const std::wstring& guid) const {
    for (const auto& e : m_entries)
      if (SameGuid(e.first, guid)) return e.second;
    return T();
  }

private:
  std::vector<std::pair<std::wstring, T>> m_entries;
};

// A static inside the function is made on the first call, so a registration run by the static
// initialiser of another source file already finds its table. The next two tables work the same
// way.
GuidTable<ParameterViewFactory>& Views() {
  static GuidTable<ParameterViewFactory> table;
  return table;
}

GuidTable<zkapi::ObjectBuilder>& Builders() {
  static GuidTable<zkapi::ObjectBuilder> table;
  return table;
}

GuidTable<zkapi::RecordTransformer>& Transformers() {
  static GuidTable<zkapi::RecordTransformer> table;
  return table;
}

}  // namespace

void RegisterParameterView(const std::wstring& guid, ParameterViewFactory factory) {
  Views().Set(guid, std::move(factory));
}

// The record itself is the answer when no view is registered for its GUID or when the factory
// gives none, so only a null record yields null.
SmartPtr<zkapi::IAPIObject> MakeParameterObject(const SmartPtr<zkapi::IUserParameters>& record) {
  if (!record) return {};
  if (auto factory = Views().Find(record->GetGUID())) {
    if (auto view = factory(record)) return view;
  }
  return SmartPtr<zkapi::IAPIObject>(record.get());
}

}  // namespace zkhost

namespace zkapi {

void RegisterObjectBuilder(const std::wstring& guid, ObjectBuilder builder) {
  zkhost::Builders().Set(guid, std::move(builder));
}
bool UnregisterObjectBuilder(const std::wstring& guid) { return zkhost::Builders().Remove(guid); }
ObjectBuilder FindObjectBuilder(const std::wstring& guid) { return zkhost::Builders().Find(guid); }

void RegisterRecordTransformer(const std::wstring& guid, RecordTransformer transformer) {
  zkhost::Transformers().Set(guid, std::move(transformer));
}

// False means that no transformer is registered for the record's GUID and the record was left
// untouched. What the transformer itself achieves is not reported.
bool TransformRecord(IUserParameters& record, const MbMatrix3D& matrix) {
  const RecordTransformer transformer = zkhost::Transformers().Find(record.GetGUID());
  if (!transformer) return false;
  transformer(record, matrix);
  return true;
}

// Renumbers the objects in every reference list of the record, then moves the data stored under
// keys made of those references. With 5 mapped to 9, the reference 5/0/2/-1 becomes 9/0/2/-1 and
// the key "a:5/0" becomes "a:9/0". The map returns 0 for an object that is gone. The keys are a
// copy, so writing inside the loop does not disturb it.
void RemapRecordReferences(IUserParameters& record, const std::function<std::uint32_t(std::uint32_t)>& map) {
  std::vector<std::pair<ObjectRef, ObjectRef>> moved;
  for (const std::wstring& key : record.GetParamKeys()) {
    auto value = record.GetParam(key);
    auto* refs = value ? std::get_if<std::vector<ObjectRef>>(&*value) : nullptr;
    if (!refs) continue;
    for (ObjectRef& ref : *refs) {
      // A reference to nothing stays so and is never given to the map.
      if (ref.object == 0) continue;
      // The old reference is kept because the next line overwrites it, and keyed data can only be
      // found by the old numbers.
      const ObjectRef was = ref;
      ref.object = map(ref.object);
      // Mapped to nothing, it keeps no body, face or edge of no object.
      if (ref.object == 0) ref = ObjectRef();
      moved.emplace_back(was, ref);
    }
    // Written back even if no number changed; SetParam drops an equal value without notice.
    record.SetParam(key, *value);
  }
  // Runs after the loop because it needs the moves from all lists at once. Keyed data follows only
  // bodies that some list in the record refers to.
  CarryRefKeyedData(record, moved);
}

// Face, edge and vertex are left out, so the key stands for a whole body. CarryRefKeyedData
// recognises such a key only if the prefix ends in a colon: "a:" with object 12, body 0 gives
// "a:12/0".
std::wstring RefKey(const std::wstring& prefix, const ObjectRef& ref) {
  return prefix + std::to_wstring(ref.object) + L"/" + std::to_wstring(ref.body);
}

namespace {

// A whole decimal number of the type (a leading '-' only for a signed one);
// nullopt for anything else or one out of its range.
template <typename Number>
std::optional<Number> RefKeyNumber(std::wstring_view text) {
  // std::from_chars reads only char. Each character is checked to be a digit or a minus first, so
  // the narrowing loses nothing.
  std::string narrow;
  for (const wchar_t c : text) {
    if (c != L'-' && (c < L'0' || c > L'9')) return std::nullopt;
    narrow += static_cast<char>(c);
  }
  Number number{};
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), number);
  // The end must be reached as well: "1-2" passes the character check, but parsing stops after the
  // 1 and the text is refused.
  if (error != std::errc() || end != narrow.data() + narrow.size() || narrow.empty()) return std::nullopt;
  return number;
}

struct RefKeyParts {
  std::wstring prefix;
  ObjectRef ref;
};

// The prefix and the body reference of a key made by RefKey; nullopt for
// any other key.
std::optional<RefKeyParts> SplitRefKey(const std::wstring& key) {
  // The last colon and the last slash are used, so the prefix may hold colons of its own:
  // "a:b:12/0" splits into "a:b:", 12 and 0. In "a:b/12/0" the part between them is "b/12", which
  // is no number, so the key is left alone.
  const std::size_t colon = key.rfind(L':');
  const std::size_t slash = key.rfind(L'/');
  if (colon == std::wstring::npos || slash == std::wstring::npos || slash < colon) return std::nullopt;
  const std::wstring_view tail(key);
  const auto object = RefKeyNumber<std::uint32_t>(tail.substr(colon + 1, slash - colon - 1));
  const auto body = RefKeyNumber<std::int32_t>(tail.substr(slash + 1));
  if (!object || !body) return std::nullopt;
  // The colon stays with the prefix, so that RefKey puts the same form together again.
  RefKeyParts parts{key.substr(0, colon + 1), {}};
  parts.ref.object = *object;
  parts.ref.body = *body;
  return parts;
}

// Face, edge and vertex are ignored on purpose: references to two faces of one body both lead to
// the same keyed data.
bool SameRefBody(const ObjectRef& a, const ObjectRef& b) { return a.object == b.object && a.body == b.body; }

}  // namespace

void CarryRefKeyedData(IUserParameters& record, const std::vector<std::pair<ObjectRef, ObjectRef>>& moved) {
  // Every carried value is taken out before any is put back, so that data
  // whose numbers trade places (1 to 2 and 2 to 3) is not overwritten.
  std::vector<std::pair<std::wstring, ParamValue>> carried;
  // GetParamKeys returns a copy, so removing keys inside the loop is allowed.
  for (const std::wstring& key : record.GetParamKeys()) {
    const auto parts = SplitRefKey(key);
    if (!parts) continue;
    // Tells a body that was not moved, whose data stays, from one moved to nothing, whose data is
    // removed and not put back. In both cases the list of targets is empty.
    bool follows = false;
    std::vector<ObjectRef> now;  // where the data goes, each body once
    for (const auto& pair : moved) {
      if (!SameRefBody(pair.first, parts->ref)) continue;
      follows = true;
      const ObjectRef& to = pair.second;
      // A body referred to several times yields one target, while one moved to two bodies yields
      // two and its data is copied to both.
      if (to.object != 0 &&
          std::none_of(now.begin(), now.end(), [&to](const ObjectRef& seen) { return SameRefBody(seen, to); }))
        now.push_back(to);
    }
    if (!follows) continue;
    const auto value = record.GetParam(key);
    record.RemoveParam(key);
    if (!value) continue;
    for (const ObjectRef& ref : now) carried.emplace_back(RefKey(parts->prefix, ref), *value);
  }
  // If two bodies become one, both values land on the same key, and the one whose old key came
  // later in the record wins.
  for (const auto& [key, value] : carried) record.SetParam(key, value);
}

// Cuts at once, where IBuildContext::CutBodySolid may leave the cut for later, so the caller
// learns the outcome from the return value. On failure the body keeps its solid, and the error is
// the caller's text followed by the kernel's reason. A body without a solid gives the caller's
// text alone.
bool CutBodySolidNow(IBuildContext& context, const SmartPtr<IBody>& body, const std::vector<SPtr<MbSolid>>& tools,
                     const std::wstring& failure) {
  const SPtr<MbSolid> solid = context.GetBodySolid(body);
  std::string why;
  SPtr<MbSolid> cut = solid ? BooleanSolid(*solid, tools, MbeBooleanType::Cut, &why) : nullptr;
  if (!cut) {
    context.SetError(failure + zkhost::FromUtf8(why));
    return false;
  }
  return context.SetBodySolid(body, std::move(cut));
}

// Goes through HostBody::GetSolid, so cuts still waiting on the body are made here, which can be
// slow and can turn an operation invalid.
SPtr<MbSolid> GetBodySolid(const SmartPtr<IBody>& body) {
  SmartPtr<zkhost::HostBody> host(body);
  return host ? host->GetSolid() : SPtr<MbSolid>();
}

// Measures UncutSolid and not the result of GetSolid, so the box need not shrink to what the cuts
// leave. A body with no solid gives a default box.
MbCube GetBodyBox(const SmartPtr<IBody>& body) {
  SmartPtr<zkhost::HostBody> host(body);
  const SPtr<MbSolid> solid = host ? host->UncutSolid() : SPtr<MbSolid>();
  return solid ? solid->GetBoundingBox() : MbCube();
}

SPtr<MbSolid> GetBodySolidBefore(const SmartPtr<IBody>& body, std::uint32_t operation) {
  SmartPtr<zkhost::HostBody> host(body);
  return host ? host->GetSolidBefore(operation) : SPtr<MbSolid>();
}

// The body as it stands at the object's place in the tree: before the first operation, at or after
// that place, that changes the body's owner. With cuts at 1 and 3 and the object at 2, it is the
// solid before the cut at 3. An operation that itself changes the body sees it without its own
// change. If nothing at or after the object changes it, the present solid is returned.
SPtr<MbSolid> GetBodySolidSeenBy(const SmartPtr<IBody>& body, const SmartPtr<IModelObject>& object) {
  SmartPtr<zkhost::HostBody> host(body);
  zkhost::HostUserObject* owner = host ? host->Owner() : nullptr;
  zkhost::HostPart* part = owner ? owner->Part() : nullptr;
  const SmartPtr<zkhost::HostUserObject> seer =
      part && object ? part->FindObject(object->GetRef().object) : SmartPtr<zkhost::HostUserObject>();
  // The number alone is not enough, since an object elsewhere may carry the same one. An object
  // that is not in the body's own part has no place in this tree, so it sees the body as it is
  // now.
  if (!seer || !SameObject(seer, object)) return GetBodySolid(body);
  const size_t from = part->IndexOf(seer.get());
  std::optional<std::pair<size_t, std::uint32_t>> first;  // tree index, object number
  // A user may merely read the body, so only those whose Changes() name the owner count. The
  // smallest tree index wins, whatever order the users come in.
  for (const std::uint32_t id : part->UsersOf(owner->GetId()))
    if (const SmartPtr<zkhost::HostUserObject> user = part->FindObject(id); user && user->Changes().count(owner->GetId()))
      if (const size_t index = part->IndexOf(user.get()); index >= from && (!first || index < first->first))
        first = std::make_pair(index, id);
  return first ? host->GetSolidBefore(first->second) : host->GetSolid();
}

// Lists the operations that changed the body and stand before the given one in the tree, in tree
// order. A number that the part does not know sets no limit, so all of them are listed.
std::vector<SmartPtr<IUserObject3D>> OperationsOnBody(const SmartPtr<IBody>& body, std::uint32_t operation) {
  std::vector<SmartPtr<IUserObject3D>> found;
  SmartPtr<zkhost::HostBody> host(body);
  zkhost::HostUserObject* owner = host ? host->Owner() : nullptr;
  zkhost::HostPart* part = owner ? owner->Part() : nullptr;
  // The owner must still be what the part finds under its number; otherwise the users listed for
  // that number would not be this body's.
  if (!part || part->FindObject(owner->GetId()).get() != owner) return found;
  const SmartPtr<zkhost::HostUserObject> self = part->FindObject(operation);
  const size_t limit = self ? part->IndexOf(self.get()) : part->Objects().size();
  std::vector<std::pair<size_t, zkhost::HostUserObject*>> placed;
  for (const std::uint32_t id : part->UsersOf(owner->GetId()))
    if (const SmartPtr<zkhost::HostUserObject> user = part->FindObject(id); user && user->Changes().count(owner->GetId()))
      if (const size_t index = part->IndexOf(user.get()); index < limit) placed.emplace_back(index, user.get());
  // Users come in no promised order; the index is first in each pair, so this puts them in tree
  // order.
  std::sort(placed.begin(), placed.end());
  for (const auto& entry : placed) found.emplace_back(entry.second);
  return found;
}

namespace {

constexpr double kOnSurfaceDistance = 1.0e-4;  // mm
constexpr double kOnSurfaceAngle = 1.0e-6;     // rad

// Three things must agree: the radius, the direction of the axis, which may point either way, and
// the line the axis lies on. Where along that line the two origins sit does not matter.
bool LiesOnCylinder(const MbFace& face, const OperationSurface& surface) {
  MbAxis3D axis;
  double radius = 0;
  if (!face.GetCylinderAxis(axis, radius) || std::fabs(radius - surface.radius) > kOnSurfaceDistance) return false;
  const MbVector3D along = surface.plane.GetAxisZ();
  if (axis.GetAxisZ().Angle(along) > kOnSurfaceAngle && axis.GetAxisZ().Angle(-along) > kOnSurfaceAngle) return false;
  const MbVector3D apart = axis.GetOrigin() - surface.plane.GetOrigin();
  // Takes away the part of the offset that runs along the axis and measures the rest. With the
  // axis along Z and an offset of (3, 4, 10), (3, 4, 0) remains and the axes are 5 apart.
  return (apart - along * (apart * along)).Length() <= kOnSurfaceDistance;
}

// A positive radius marks a cylinder, anything else a plane. A plane matches only if its Z points
// the same way as the face's outward normal, so a face on the same plane looking the other way is
// refused.
bool LiesOn(const MbFace& face, const OperationSurface& surface) {
  if (surface.radius > 0.0) return LiesOnCylinder(face, surface);
  MbPlacement3D place;
  if (!face.GetPlacement(place)) return false;
  double umin = 0, umax = 0, vmin = 0, vmax = 0;
  face.GetSurfaceRange(umin, umax, vmin, vmax);
  const double u = 0.5 * (umin + umax), v = 0.5 * (vmin + vmax);
  MbVector3D normal = face.Normal(u, v);
  // The surface's own normal can point into the solid; turned by the face's sense, it points
  // outward.
  if (!face.IsSameSense()) normal.Invert();
  if (normal.Angle(surface.plane.GetAxisZ()) > kOnSurfaceAngle) return false;
  const MbCartPoint3D middle = face.PointOn(u, v);
  // The normals already agree, so one point is enough to measure how far the face lies off the
  // plane.
  const double distance = (middle - surface.plane.GetOrigin()) * surface.plane.GetAxisZ();
  if (std::fabs(distance) > kOnSurfaceDistance) return false;
  // For a bounded surface the middle of the face's parameter range decides, not its whole outline,
  // so a face reaching beyond the box still counts if its middle is inside.
  return !surface.bounded || surface.box.Contains(middle, kOnSurfaceDistance);
}

}  // namespace

// Returns positions in the order of MbSolid::GetFaces, the same numbers MakeTopology gives to
// HostFace, in rising order. The inner loop stops at the first match, so a face lying on several
// surfaces is listed once.
std::vector<int> FacesOnSurfaces(const MbSolid& solid, const std::vector<OperationSurface>& surfaces) {
  std::vector<int> found;
  std::vector<SPtr<MbFace>> faces;
  solid.GetFaces(faces);
  for (std::size_t i = 0; i < faces.size(); ++i) {
    for (const auto& surface : surfaces) {
      if (faces[i] && LiesOn(*faces[i], surface)) {
        found.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  return found;
}

// Finds an operation's faces by where they lie on the present solid, using the surfaces it noted
// while building. An operation with no face left on the body is omitted. The reference carries
// only the operation's number, with -1 for body, face, edge and vertex.
std::vector<OperationFaces> OperationFacesOfBody(const SmartPtr<IBody>& body) {
  std::vector<OperationFaces> result;
  SmartPtr<zkhost::HostBody> host(body);
  if (!host || !host->GetSolid()) return result;
  for (const auto& [operation, surfaces] : host->OperationSurfaces()) {
    auto faces = FacesOnSurfaces(*host->GetSolid(), surfaces);
    if (!faces.empty()) result.push_back({ObjectRef{operation, -1, -1, -1}, std::move(faces)});
  }
  return result;
}

}  // namespace zkapi

namespace zkhost {

// ---- faces and edges

namespace {

SmartPtr<zkapi::IFeature> FeatureOf(HostBody* body) { return body ? body->GetFeature() : SmartPtr<zkapi::IFeature>(); }
SmartPtr<zkapi::IPart> PartOf(HostBody* body) { return body ? body->GetPart() : SmartPtr<zkapi::IPart>(); }

// Starts from the body's own reference and fills in one of the three numbers; -1 means that none
// of that kind is named. Without a body the reference is empty.
zkapi::ObjectRef SubRef(HostBody* body, int face, int edge, int vertex = -1) {
  if (!body) return {};
  auto ref = body->GetRef();
  ref.face = face;
  ref.edge = edge;
  ref.vertex = vertex;
  return ref;
}

// The outward normal of a face near a point.
bool OutwardNormal(const MbFace& face, const MbCartPoint3D& near, MbVector3D& normal) {
  double u = 0, v = 0;
  // On failure the caller's normal is left unwritten and must not be used.
  if (!face.NearPointProjection(near, u, v)) return false;
  normal = face.Normal(u, v);
  if (!face.IsSameSense()) normal = MbVector3D(-normal.x, -normal.y, -normal.z);
  return true;
}

// Faces meeting at an edge join smoothly when their normals there agree
// within a degree.
bool JoinSmoothly(const MbFace& a, const MbFace& b, const MbCartPoint3D& at) {
  MbVector3D na, nb;
  if (!OutwardNormal(a, at, na) || !OutwardNormal(b, at, nb)) return false;
  const double dot = na.x * nb.x + na.y * nb.y + na.z * nb.z;
  const double la = std::sqrt(na.x * na.x + na.y * na.y + na.z * na.z);
  const double lb = std::sqrt(nb.x * nb.x + nb.y * nb.y + nb.z * nb.z);
  // The bound is the cosine of one degree, about 0.99985. The lengths are tested first so that a
  // zero normal counts as not smooth instead of dividing by zero.
  return la > 0 && lb > 0 && dot / (la * lb) > std::cos(M_PI / 180.0);
}

// The middle of the curve's parameter range, which need not be half its length but is a point on
// the edge. For a closed edge both ends coincide, so only the curve can give a point away from
// them. Without a curve it is the middle of the straight line between the ends.
MbCartPoint3D MiddleOf(const MbOrientedEdge& edge) {
  if (const auto& curve = edge.GetCurve()) {
    const double t = 0.5 * (curve->GetTMin() + curve->GetTMax());
    return curve->PointOn(t);
  }
  const auto& a = edge.GetBegPoint();
  const auto& b = edge.GetEndPoint();
  return MbCartPoint3D(0.5 * (a.x + b.x), 0.5 * (a.y + b.y), 0.5 * (a.z + b.z));
}

// Points count as one when all three coordinates round to the same thousandth of a millimetre:
// 12.3456 and 12.3459 both give 12346. Whole numbers make an exact map key, which raw coordinates
// with rounding noise would not.
std::array<long long, 3> VertexKey(const MbCartPoint3D& point) {
  constexpr double kPerMillimetre = 1e3;  // vertices closer than a micrometre are one
  return {std::llround(point.x * kPerMillimetre), std::llround(point.y * kPerMillimetre),
          std::llround(point.z * kPerMillimetre)};
}

// The vertices the edges' ends (begin, end) make, each once, in the order the
// edges first meet them; `at` gives each vertex's number by its key.
std::vector<MbCartPoint3D> NumberVertices(const std::vector<std::pair<MbCartPoint3D, MbCartPoint3D>>& ends,
                                          std::map<std::array<long long, 3>, int>& at) {
  std::vector<MbCartPoint3D> vertices;
  // emplace succeeds only for a new key, and the number it stores is the size before the push, so
  // a vertex's number is its position in the result. Edges A-B and B-C give A 0, B 1 and C 2. The
  // map has to be empty at the start for this to hold.
  for (const auto& [begin, end] : ends)
    for (const MbCartPoint3D& point : {begin, end})
      if (at.emplace(VertexKey(point), static_cast<int>(vertices.size())).second) vertices.push_back(point);
  return vertices;
}

}  // namespace

}  // namespace zkhost

namespace zkapi {

std::vector<SolidEdge> EdgesOfSolid(const MbSolid& solid) {
  std::vector<SPtr<MbFace>> faces;
  solid.GetFaces(faces);
  std::vector<SolidEdge> edges;
  // An edge is met once from each of its faces: keep it the first time
  // (the edges seen between each two faces, by their middles).
  std::map<std::pair<size_t, size_t>, std::vector<MbCartPoint3D>> seen;
  for (size_t i = 0; i < faces.size(); ++i) {
    for (size_t l = 0; l < faces[i]->GetLoopsCount(); ++l) {
      for (const auto& oriented : faces[i]->GetLoop(l).GetEdges()) {
        const MbCartPoint3D middle = zkhost::MiddleOf(oriented);
        auto neighbour = oriented.GetNeighbourFace();
        // An edge with no neighbour is filed under its own face twice, as (i, i). Otherwise the
        // neighbour's index has to be its position in the face list, because it is used below to
        // index that list.
        const size_t j = neighbour ? neighbour->GetIndex() : i;
        // Smaller number first, so the edge between faces 2 and 5 has the key (2, 5) from
        // whichever side it is met.
        const auto key = std::make_pair(std::min(i, j), std::max(i, j));
        std::vector<MbCartPoint3D>& between = seen[key];
        // Two faces can share several edges, so the pair alone does not identify one; the middle
        // tells them apart. A seam met twice from one face is dropped by the same test.
        const bool known = std::any_of(between.begin(), between.end(),
                                       [&](const MbCartPoint3D& m) { return m.DistanceToPoint(middle) < 1e-6; });
        if (known) continue;
        between.push_back(middle);
        SolidEdge edge;
        edge.facePlus = static_cast<int>(i);
        // -1 marks an open edge. A seam instead has the same face on both sides.
        edge.faceMinus = neighbour ? static_cast<int>(j) : -1;
        // A seam is never marked smooth: both sides are one face, so there is no join between two
        // faces to judge.
        edge.smooth = neighbour && j != i && zkhost::JoinSmoothly(*faces[i], *faces[j], middle);
        edge.begin = oriented.GetBegPoint();
        edge.middle = middle;
        edge.end = oriented.GetEndPoint();
        // Uses the vertex keys, so an edge is closed exactly when both its ends would be the same
        // numbered vertex.
        edge.closed = zkhost::VertexKey(edge.begin) == zkhost::VertexKey(edge.end);
        edges.push_back(edge);
      }
    }
  }
  return edges;
}

// Takes the same route as HostBody::MakeVertices, the edges in their order and then
// NumberVertices, so positions here match the vertex numbers on a body with this solid.
std::vector<MbCartPoint3D> VerticesOfSolid(const MbSolid& solid) {
  std::vector<std::pair<MbCartPoint3D, MbCartPoint3D>> ends;
  for (const SolidEdge& edge : EdgesOfSolid(solid)) ends.emplace_back(edge.begin, edge.end);
  std::map<std::array<long long, 3>, int> at;
  return zkhost::NumberVertices(ends, at);
}

}  // namespace zkapi

namespace zkhost {

std::wstring HostFace::GetName() const { return L"Face " + std::to_wstring(m_index); }
// Faces, edges and vertices hold a plain pointer to their body, which has to be cleared by Detach
// before the body drops them. That is why the accessors here allow for a missing body.
SmartPtr<zkapi::IFeature> HostFace::GetFeature() { return FeatureOf(m_body); }
SmartPtr<zkapi::IPart> HostFace::GetPart() { return PartOf(m_body); }
zkapi::ObjectRef HostFace::GetRef() const { return SubRef(m_body, m_index, -1); }
SmartPtr<zkapi::IBody> HostFace::GetBody() { return SmartPtr<zkapi::IBody>(m_body); }

// Compares addresses, since the body hands out one HostFace per index. The cast brings both sides
// to the same interface pointer. A seam, with this face on both sides, is listed once.
std::vector<SmartPtr<zkapi::IEdge>> HostFace::GetEdges() {
  std::vector<SmartPtr<zkapi::IEdge>> out;
  if (!m_body) return out;
  for (const auto& edge : m_body->GetEdges()) {
    if (edge->GetFacePlus().get() == static_cast<zkapi::IFace*>(this) ||
        edge->GetFaceMinus().get() == static_cast<zkapi::IFace*>(this))
      out.push_back(edge);
  }
  return out;
}

std::wstring HostEdge::GetName() const { return L"Edge " + std::to_wstring(m_index); }
SmartPtr<zkapi::IFeature> HostEdge::GetFeature() { return FeatureOf(m_body); }
SmartPtr<zkapi::IPart> HostEdge::GetPart() { return PartOf(m_body); }
zkapi::ObjectRef HostEdge::GetRef() const { return SubRef(m_body, -1, m_index); }
SmartPtr<zkapi::IBody> HostEdge::GetBody() { return SmartPtr<zkapi::IBody>(m_body); }
SmartPtr<zkapi::IFace> HostEdge::GetFacePlus() { return m_body ? m_body->GetHostFace(m_plus) : SmartPtr<HostFace>(); }
// An open edge has -1 here, which GetHostFace turns into null.
SmartPtr<zkapi::IFace> HostEdge::GetFaceMinus() { return m_body ? m_body->GetHostFace(m_minus) : SmartPtr<HostFace>(); }
// Looks the vertex up by position, which makes the body's vertices on first use. Edges that meet
// at a point therefore return the same vertex object.
SmartPtr<zkapi::IVertex> HostEdge::GetBeginVertex() { return m_body ? m_body->VertexAt(m_begin) : SmartPtr<HostVertex>(); }
SmartPtr<zkapi::IVertex> HostEdge::GetEndVertex() { return m_body ? m_body->VertexAt(m_end) : SmartPtr<HostVertex>(); }

std::wstring HostVertex::GetName() const { return L"Vertex " + std::to_wstring(m_index); }
SmartPtr<zkapi::IFeature> HostVertex::GetFeature() { return FeatureOf(m_body); }
SmartPtr<zkapi::IPart> HostVertex::GetPart() { return PartOf(m_body); }
zkapi::ObjectRef HostVertex::GetRef() const { return SubRef(m_body, -1, -1, m_index); }
SmartPtr<zkapi::IBody> HostVertex::GetBody() { return SmartPtr<zkapi::IBody>(m_body); }

// ---- bodies

HostBody::~HostBody() { Detach(); }

// A name of its own comes first. Otherwise the name follows the owner's at every call, for example
// "Object 7 body 0", so renaming the owner shows at once.
std::wstring HostBody::GetName() const {
  if (!m_name.empty() || !m_owner) return m_name;
  return m_owner->GetName() + L" body " + std::to_wstring(m_number);
}

SmartPtr<zkapi::IFeature> HostBody::GetFeature() {
  return m_owner ? SmartPtr<zkapi::IFeature>(static_cast<zkapi::IFeature*>(m_owner)) : SmartPtr<zkapi::IFeature>();
}

SmartPtr<zkapi::IPart> HostBody::GetPart() { return m_owner ? m_owner->GetPart() : SmartPtr<zkapi::IPart>(); }

zkapi::ObjectRef HostBody::GetRef() const {
  if (!m_owner) return {};
  return {m_owner->GetId(), static_cast<std::int32_t>(m_number), -1, -1};
}

// The call is counted even for a body without an owner; only the result tells whether it still
// belongs to one.
bool HostBody::Update() { return ++m_updates, m_owner != nullptr; }

// While the body has an owner, its look is kept there under the body's number, so it outlasts this
// object and is there again when a rebuild makes the same number anew.
const BodyLook& HostBody::Look() const {
  if (!m_owner) return m_detachedLook;
  return m_owner->SeenLook(m_number);
}

// LookOf gives notice of a change before handing out the reference, so take this only to write and
// use Look to read.
BodyLook& HostBody::EditLook() { return m_owner ? m_owner->LookOf(m_number) : m_detachedLook; }

// Refuses a layer the document does not have, and a body outside a document, where the number
// could not be checked.
bool HostBody::SetLayerId(int layerId) {
  if (!m_owner || !m_owner->Part() || !m_owner->Part()->Document()) return false;
  if (!m_owner->Part()->Document()->Manager()->Layers()->FindById(layerId)) return false;
  EditLook().layerId = layerId;
  return true;
}

// Falls back to the body's own colour when the look asks for the layer's colour but the layer or
// the document cannot be found.
COLORREF HostBody::GetShownColor() const {
  const BodyLook& look = Look();
  if (look.useColor == useColorLayer && m_owner && m_owner->Part() && m_owner->Part()->Document()) {
    if (auto layer = m_owner->Part()->Document()->Manager()->Layers()->FindById(look.layerId))
      return layer->GetColor();
  }
  return look.color;
}

// Not a plain getter: it first makes the cuts that are waiting, which may report failures to their
// operations. The reference is to the member itself, so copy it before anything that changes the
// solid.
const SPtr<MbSolid>& HostBody::GetSolid() const {
  MakePendingCuts();
  return m_solid;
}

// Cuts still waiting were meant for the solid being replaced and are dropped. Call GetSolid first
// if they have to count, as SetSolidByOperation does.
void HostBody::SetSolid(SPtr<MbSolid> solid) {
  m_pendingCuts.clear();
  m_solid = std::move(solid);
  ForgetTopology();
}

// Faces, edges and vertices may still be held outside, so each is detached before the lists let go
// of it. Both flags are reset, so the next request makes them anew from the solid of that time.
void HostBody::ForgetTopology() {
  for (auto& f : m_faces) f->Detach();
  for (auto& e : m_edges) e->Detach();
  for (auto& v : m_vertices) v->Detach();
  m_faces.clear();
  m_edges.clear();
  m_vertices.clear();
  m_vertexAt.clear();
  m_topologyMade = false;
  m_verticesMade = false;
}

void HostBody::SetSolidByOperation(std::uint32_t operation, SPtr<MbSolid> solid) {
  // GetSolidBefore prefers an entry in m_cutsBefore, so an old one would replace the solid kept on
  // the next line.
  m_cutsBefore.erase(operation);
  // GetSolid makes the waiting cuts before SetSolid would drop them, so the solid kept includes
  // the work of earlier operations.
  m_solidsBefore[operation] = GetSolid();
  SetSolid(std::move(solid));
}

// Only queues the cut; m_solid stays uncut until someone needs the result. Several operations on
// one body can then be cut in a single boolean. A failure is not known here and reaches the
// operation later through FailCut, which is why the failure text is stored along with the tools.
void HostBody::CutByOperation(std::uint32_t operation, std::vector<SPtr<MbSolid>> tools, std::wstring failure) {
  // The faces and edges of the solid before are gone, as with a new solid;
  // they are made again from the solid cut.
  ForgetTopology();
  m_pendingCuts.push_back({operation, std::move(tools), std::move(failure)});
}

// Leaves cuts already made alone. Build calls it so that an operation built twice in a row does
// not queue its tools twice.
void HostBody::DropPendingCuts(std::uint32_t operation) {
  std::erase_if(m_pendingCuts, [operation](const PendingCut& cut) { return cut.operation == operation; });
}

// Tries all waiting cuts as one boolean and falls back to one at a time if that fails, so that the
// error can be put on the operation that caused it. It is const because readers call it; the solid
// and the lists it changes are lazily made state.
void HostBody::MakePendingCuts() const {
  if (m_pendingCuts.empty()) return;
  // The queue is emptied before any boolean runs, so a cut is tried once, whether it succeeds or
  // not.
  const std::vector<PendingCut> cuts = std::exchange(m_pendingCuts, {});
  const HostPart* part = m_owner ? m_owner->Part() : nullptr;
  if (cuts.size() > 1 && m_solid) {
    auto tools = std::make_shared<std::vector<SPtr<MbSolid>>>();
    for (const PendingCut& cut : cuts) tools->insert(tools->end(), cut.tools.begin(), cut.tools.end());
    if (SPtr<MbSolid> all = BooleanSolid(*m_solid, *tools, MbeBooleanType::Cut)) {
      std::size_t before = 0;
      for (const PendingCut& cut : cuts) {
        m_solidsBefore.erase(cut.operation);
        // Keeps the recipe and not the solid: the solid all cuts started from, the shared tool
        // list and how many of its tools came earlier. For cuts with 2 and 3 tools the counts are
        // 0 and 2. GetSolidBefore makes the solid from this if anyone asks.
        m_cutsBefore[cut.operation] = {m_solid, tools, before};
        before += cut.tools.size();
      }
      m_solid = std::move(all);
      return;
    }
  }
  // One by one, as each operation's own cut: one that fails fails its
  // operation alone and leaves the solid as it was.
  for (const PendingCut& cut : cuts) {
    std::string why;
    SPtr<MbSolid> next = m_solid ? BooleanSolid(*m_solid, cut.tools, MbeBooleanType::Cut, &why) : nullptr;
    if (!next) {
      // Build may have returned success long ago, so the operation has to be told now. The loop
      // goes on, and later cuts work on the solid without this one.
      if (const SmartPtr<HostUserObject> operation = part ? part->FindObject(cut.operation) : nullptr)
        operation->FailCut(cut.failure + FromUtf8(why));
      continue;
    }
    m_cutsBefore.erase(cut.operation);
    m_solidsBefore[cut.operation] = m_solid;
    m_solid = std::move(next);
  }
}

// Called when the owner makes the body again: what operations did to the earlier solid says
// nothing about the new one, and they have to act on it afresh.
void HostBody::ResetOperations() {
  m_pendingCuts.clear();
  m_solidsBefore.clear();
  m_cutsBefore.clear();
  m_operationSurfaces.clear();
}

SPtr<MbSolid> HostBody::GetSolidBefore(std::uint32_t operation) const {
  // The first cut still to be made is made on the solid as it is: asked for
  // what the body was before it, the cuts wait (a hole group built after
  // others on the body asks for the body before theirs, and all of them are
  // still cut in one boolean).
  if (!m_pendingCuts.empty() && m_pendingCuts.front().operation == operation) return m_solid;
  // Nor do they for an operation made already whose solid before is kept
  // (a hole group before a notch, asked for by one after it).
  const bool pending = std::any_of(m_pendingCuts.begin(), m_pendingCuts.end(),
                                   [operation](const PendingCut& cut) { return cut.operation == operation; });
  if (pending || !(m_solidsBefore.count(operation) || m_cutsBefore.count(operation))) MakePendingCuts();
  if (const auto made = m_cutsBefore.find(operation); made != m_cutsBefore.end()) {
    // Copied out because the erase destroys the entry. The result moves to m_solidsBefore, so the
    // boolean is made once however often it is asked for.
    const CutBefore cut = made->second;
    m_cutsBefore.erase(made);
    // Just the tools of operations before this one: with a count of 2 from a list of 5, the first
    // two.
    const std::vector<SPtr<MbSolid>> tools(cut.tools->begin(), cut.tools->begin() + static_cast<long>(cut.before));
    m_solidsBefore[operation] =
        tools.empty() || !cut.first ? cut.first : BooleanSolid(*cut.first, tools, MbeBooleanType::Cut);
  }
  const auto found = m_solidsBefore.find(operation);
  // An operation with nothing kept on this body gets the solid as it is now.
  return found == m_solidsBefore.end() ? m_solid : found->second;
}

// Noting again replaces the operation's earlier surfaces but keeps its place, so
// OperationFacesOfBody lists operations in the order they first noted any.
void HostBody::NoteOperationSurfaces(std::uint32_t operation, std::vector<zkapi::OperationSurface> surfaces) {
  for (auto& entry : m_operationSurfaces) {
    if (entry.first == operation) {
      entry.second = std::move(surfaces);
      return;
    }
  }
  m_operationSurfaces.emplace_back(operation, std::move(surfaces));
}

void HostBody::MakeTopology() {
  // Comes before the flag is looked at, so that faces are made from the cut solid. CutByOperation
  // has already cleared the old ones when it queued the cut.
  MakePendingCuts();
  if (m_topologyMade) return;
  // Set even when there is no solid, so an empty body is not examined again until SetSolid or a
  // new cut resets the flag.
  m_topologyMade = true;
  if (!m_solid) return;
  std::vector<SPtr<MbFace>> faces;
  m_solid->GetFaces(faces);
  // The index is the position in the solid's own face list, which is what edges, references and
  // FacesOnSurfaces use.
  for (size_t i = 0; i < faces.size(); ++i)
    m_faces.push_back(zkapi::MakeObject<HostFace>(this, static_cast<int>(i), faces[i]));
  for (const zkapi::SolidEdge& edge : zkapi::EdgesOfSolid(*m_solid))
    m_edges.push_back(zkapi::MakeObject<HostEdge>(this, static_cast<int>(m_edges.size()), edge.facePlus,
                                                  edge.faceMinus, edge.smooth, edge.middle, edge.begin, edge.end));
}

std::vector<SmartPtr<zkapi::IFace>> HostBody::GetFaces() {
  MakeTopology();
  return {m_faces.begin(), m_faces.end()};
}

std::vector<SmartPtr<zkapi::IEdge>> HostBody::GetEdges() {
  MakeTopology();
  return {m_edges.begin(), m_edges.end()};
}

// Negative numbers are a normal case here: an edge open on one side asks for face -1 and gets
// null.
SmartPtr<HostFace> HostBody::GetHostFace(int index) {
  MakeTopology();
  if (index < 0 || static_cast<size_t>(index) >= m_faces.size()) return {};
  return m_faces[static_cast<size_t>(index)];
}

// Kept apart from the faces and edges so that callers who need only those do not pay for it. The
// edges have to exist first, because vertices are numbered from their ends.
void HostBody::MakeVertices() {
  MakeTopology();
  if (m_verticesMade) return;
  m_verticesMade = true;
  std::vector<std::pair<MbCartPoint3D, MbCartPoint3D>> ends;
  for (const auto& edge : m_edges) ends.emplace_back(edge->GetBeginPoint(), edge->GetEndPoint());
  for (const MbCartPoint3D& point : NumberVertices(ends, m_vertexAt))
    m_vertices.push_back(zkapi::MakeObject<HostVertex>(this, static_cast<int>(m_vertices.size()), point));
}

// Finds the vertex whose rounded position matches, so the point need not be exact to the last
// digit. Null when no edge ends there.
SmartPtr<HostVertex> HostBody::VertexAt(const MbCartPoint3D& point) {
  MakeVertices();
  const auto found = m_vertexAt.find(VertexKey(point));
  return found == m_vertexAt.end() ? SmartPtr<HostVertex>() : m_vertices[static_cast<size_t>(found->second)];
}

SmartPtr<HostVertex> HostBody::GetHostVertex(int index) {
  MakeVertices();
  if (index < 0 || static_cast<size_t>(index) >= m_vertices.size()) return {};
  return m_vertices[static_cast<size_t>(index)];
}

SmartPtr<HostEdge> HostBody::GetHostEdge(int index) {
  MakeTopology();
  if (index < 0 || static_cast<size_t>(index) >= m_edges.size()) return {};
  return m_edges[static_cast<size_t>(index)];
}

void HostBody::Detach() {
  // Read before the owner is let go, so a body still held outside keeps the look it last had.
  if (m_owner) m_detachedLook = m_owner->SeenLook(m_number);
  m_owner = nullptr;
  for (auto& f : m_faces) f->Detach();
  for (auto& e : m_edges) e->Detach();
  for (auto& v : m_vertices) v->Detach();
  m_faces.clear();
  m_edges.clear();
  m_vertices.clear();
  m_vertexAt.clear();
}

// ---- user objects

HostUserObject::HostUserObject(HostPart* part, std::uint32_t id, SmartPtr<HostParameterRecord> record)
    : m_part(part), m_id(id), m_record(std::move(record)) {
  // Written to the member directly: the object is not in the model yet, so nobody needs notice.
  m_name = L"Object " + std::to_wstring(id);
  if (m_record) m_record->SetUser(this);
}

HostUserObject::~HostUserObject() {
  Detach();
  // The record may belong to another object by now, and that link must not be cut.
  if (m_record && m_record->User() == this) m_record->SetUser(nullptr);
}

void HostUserObject::SetName(const std::wstring& name) {
  if (name == m_name) return;
  WillChange(true);
  m_name = name;
}

// Notice goes out before the reference does, since the caller writes through it afterwards. A
// number without a look gets a default one.
BodyLook& HostUserObject::LookOf(std::uint32_t number) {
  WillChange(false);
  return m_looks[number];
}

// Silent for an object outside the model. The flag tells changes to the model, such as names and
// parameters, from those that touch only a body's look.
void HostUserObject::WillChange(bool ofModel) const {
  if (m_inModel && m_part && m_part->Document()) m_part->Document()->ObjectWillChange(*this, ofModel);
}

SmartPtr<zkapi::IPart> HostUserObject::GetPart() { return SmartPtr<zkapi::IPart>(m_part); }

// Rebuilds through the part, not only this object. The result is m_valid as the rebuild left it; a
// cut still waiting can fail afterwards, which IsValid finds out.
bool HostUserObject::Update() {
  if (!m_part || !m_inModel) return false;
  m_part->RebuildFrom(*this);
  return m_valid;
}

// The position in the list is the body's number, so gaps stay as null entries: bodies 0 and 2 give
// three entries with the middle one null. The map is ordered, so its last key is the highest
// number.
std::vector<SmartPtr<zkapi::IBody>> HostUserObject::GetResultBodies() {
  std::vector<SmartPtr<zkapi::IBody>> out;
  if (m_bodies.empty()) return out;
  out.resize(m_bodies.rbegin()->first + 1);
  for (const auto& [number, body] : m_bodies) out[number] = body;
  return out;
}

SmartPtr<zkapi::IAPIObject> HostUserObject::GetParameterObject() {
  return MakeParameterObject(SmartPtr<zkapi::IUserParameters>(m_record.get()));
}

// Accepts only a record with the same GUID, since the GUID decides which builder runs. The values
// are copied into a new record, so the caller's later edits do not reach this object. For an
// object outside the model, true means only that the record was taken.
bool HostUserObject::SetParameters(const SmartPtr<zkapi::IUserParameters>& record) {
  if (!record || !SameGuid(record->GetGUID(), m_record->GetGUID())) return false;
  auto copy = zkapi::MakeObject<HostParameterRecord>(m_record->GetGUID(), record->GetTypeNumber(),
                                                      zkapi::ValuesOf(*record));
  WillChange(true);
  // The old record may still be held outside; unlinked, its changes no longer give notice in this
  // object's name.
  if (m_record->User() == this) m_record->SetUser(nullptr);
  m_record = copy;
  m_record->SetUser(this);
  return m_inModel ? Update() : true;
}

namespace {

// What a builder works through during one build. Besides passing calls on, it collects which other
// objects were read or changed and which body numbers were made; Build takes these over when the
// builder returns.
class BuildContext final : public zkapi::IBuildContext {
public:
  BuildContext(HostDocument3D& document, HostUserObject& object, std::set<std::uint32_t>& built)
      : m_document(document), m_object(object), m_built(built) {}
  SmartPtr<zkapi::IZelkorDocument3D> GetDocument() override { return SmartPtr<zkapi::IZelkorDocument3D>(&m_document); }
  SmartPtr<zkapi::IPart> GetPart() override { return m_object.GetPart(); }
  SmartPtr<zkapi::IUserObject3D> GetObject() override { return SmartPtr<zkapi::IUserObject3D>(&m_object); }
  SmartPtr<zkapi::IUserParameters> GetParameters() override {
    return SmartPtr<zkapi::IUserParameters>(m_object.Record().get());
  }
  SmartPtr<zkapi::IModelObject> Resolve(const zkapi::ObjectRef& ref) override {
    // Noted before the lookup, so a reference that finds nothing still counts as a dependency on
    // that number.
    Note(reads, ref.object);
    if (!InReach(ref.object)) return {};
    return m_document.FindObject(ref);
  }
  SmartPtr<zkapi::IBody> AddResultBody(std::uint32_t number, SPtr<MbSolid> solid) override {
    // Build removes every body whose number is not in this set.
    m_built.insert(number);
    return m_object.AddBody(number, std::move(solid));
  }
  SPtr<MbSolid> GetBodySolid(const SmartPtr<zkapi::IBody>& body) override {
    if (SmartPtr<HostBody> host(body); host && host->Owner()) Note(reads, host->Owner()->GetId());
    return zkapi::GetBodySolid(body);
  }
  bool SetBodySolid(const SmartPtr<zkapi::IBody>& body, SPtr<MbSolid> solid) override {
    SmartPtr<HostBody> host(body);
    if (!host || !host->Owner()) return false;
    // Recorded as a change of the body's owner; this is what later lets OperationsOnBody and
    // GetBodySolidSeenBy find the operation.
    Note(changes, host->Owner()->GetId());
    host->SetSolidByOperation(m_object.GetId(), std::move(solid));
    return true;
  }
  // True means only that the cut was accepted. Whether it works shows when the body's solid is
  // needed, and a failure then makes the object invalid through FailCut.
  bool CutBodySolid(const SmartPtr<zkapi::IBody>& body, const std::vector<SPtr<MbSolid>>& tools,
                    const std::wstring& failure) override {
    SmartPtr<HostBody> host(body);
    if (!host || !host->Owner()) return false;
    Note(changes, host->Owner()->GetId());
    host->CutByOperation(m_object.GetId(), tools, failure);
    return true;
  }
  SPtr<MbSolid> GetBodyUncutSolid(const SmartPtr<zkapi::IBody>& body) override {
    SmartPtr<HostBody> host(body);
    if (!host) return {};
    if (host->Owner()) Note(reads, host->Owner()->GetId());
    return host->UncutSolid();
  }
  void NoteOperationSurfaces(const SmartPtr<zkapi::IBody>& body,
                             const std::vector<zkapi::OperationSurface>& surfaces) override {
    if (SmartPtr<HostBody> host(body); host && host->Owner()) host->NoteOperationSurfaces(m_object.GetId(), surfaces);
  }
  void SetError(const std::wstring& text) override { m_error = text; }
  const std::wstring& Error() const { return m_error; }

  std::set<std::uint32_t> reads;
  std::set<std::uint32_t> changes;

private:
  // An object of a placed part uses only objects of that part: the part is
  // one document placed, and another part's object (a damaged assembly file)
  // is missing to it, as one of another document would be.
  bool InReach(std::uint32_t id) const {
    const HostPart* own = m_object.Part();
    // Objects of the top part, or of no part, may refer to anything in the document.
    if (!own || own == m_document.TopPart().get()) return true;
    const SmartPtr<HostUserObject> used = m_document.FindUserObject(id);
    // An unknown number is let through, since the lookup that follows settles it.
    return !used || used->Part() == own;
  }

  // Another object than the one built.
  void Note(std::set<std::uint32_t>& into, std::uint32_t id) const {
    // Zero refers to nothing, and an object that depended on itself would look due because of its
    // own build.
    if (id != 0 && id != m_object.GetId()) into.insert(id);
  }

  HostDocument3D& m_document;
  HostUserObject& m_object;
  std::set<std::uint32_t>& m_built;
  std::wstring m_error;
};

}  // namespace

// Waiting cuts are made first, because one that fails clears m_valid after the build had already
// succeeded.
bool HostUserObject::IsValid() const {
  MakePendingCuts();
  return m_valid;
}

const std::wstring& HostUserObject::GetBuildError() const {
  MakePendingCuts();
  return m_error;
}

// Called by HostBody::MakePendingCuts, possibly long after Build returned true. It changes only
// the state and text; the object's bodies and noted dependencies stay.
void HostUserObject::FailCut(const std::wstring& error) {
  m_valid = false;
  m_error = error;
}

// The cuts wait on the bodies of the objects this one changed, not on its own, so those are the
// ones to visit.
void HostUserObject::MakePendingCuts() const {
  if (!m_part) return;
  for (const std::uint32_t id : m_changes)
    if (const SmartPtr<HostUserObject> changed = m_part->FindObject(id))
      for (const auto& body : changed->Bodies()) body.second->MakePendingCuts();
}

// Runs the builder registered for the record's GUID, then drops the bodies it did not make again.
// An object without a builder counts as valid and ends with no bodies.
bool HostUserObject::Build(HostDocument3D& document) {
  // A cut its build before left to be made is this build's to make again.
  if (m_part)
    for (const std::uint32_t id : m_changes)
      if (const SmartPtr<HostUserObject> changed = m_part->FindObject(id))
        for (const auto& body : changed->Bodies()) body.second->DropPendingCuts(m_id);
  m_error.clear();
  std::set<std::uint32_t> built;
  bool ok = true;
  if (auto builder = zkapi::FindObjectBuilder(m_record->GetGUID())) {
    const HostParameterRecord::BuildReads reads;
    BuildContext context(document, *this, built);
    // A builder reports failure by returning false or by throwing a std::exception, whose text
    // then replaces any error set before.
    try {
      ok = builder(context);
    } catch (const std::exception& e) {
      ok = false;
      context.SetError(FromUtf8(e.what()));
    }
    m_error = context.Error();
    // Taken over after a failure too, so it stays known which objects the failed build depended
    // on.
    m_reads = std::move(context.reads);
    m_changes = std::move(context.changes);
  } else {
    m_reads.clear();
    m_changes.clear();
  }
  // A failed build keeps nothing: with the set emptied, the loop below also removes the bodies
  // added before the failure.
  if (!ok) built.clear();
  // Taken after the builder has run, so values it wrote into its own record do not make the object
  // due again.
  m_builtRevision = m_record->Revision();
  // Bodies the build did not make again are gone.
  for (auto it = m_bodies.begin(); it != m_bodies.end();) {
    if (built.count(it->first)) {
      ++it;
    } else {
      it->second->Detach();
      // erase returns the next entry; the old iterator is no longer valid.
      it = m_bodies.erase(it);
    }
  }
  m_valid = ok;
  return ok;
}

// A body with this number is used again and not replaced, so pointers held outside stay good
// across a rebuild. The traces of operations go first, because later operations have to act on the
// new solid again.
SmartPtr<HostBody> HostUserObject::AddBody(std::uint32_t number, SPtr<MbSolid> solid) {
  auto& body = m_bodies[number];
  if (!body) body = zkapi::MakeObject<HostBody>(this, number);
  body->ResetOperations();
  body->SetSolid(std::move(solid));
  return body;
}

// Keeps the part, the record and the looks, so the object can be built again later. Detach goes
// further and forgets the part.
void HostUserObject::LeaveModel() {
  for (auto& kv : m_bodies) kv.second->Detach();
  m_bodies.clear();
  m_inModel = false;
}

void HostUserObject::Detach() {
  LeaveModel();
  m_part = nullptr;
}

// ---- layers

HostLayers::HostLayers() { Add(0, L"0", 0x000000); }

// m_layers owns the layers; m_byId holds plain pointers into it and must not outlive an entry
// there.
void HostLayers::Add(int id, std::wstring name, COLORREF color) {
  m_layers.push_back(zkapi::MakeObject<HostLayer>(id, std::move(name), color));
  m_byId[id] = m_layers.back().get();
}

// Takes the position in the list, not the layer's id; the two differ once restored ids leave gaps.
SmartPtr<zkapi::ILayer3D> HostLayers::GetLayer(int index) {
  if (index < 0 || index >= GetCount()) return {};
  return m_layers[static_cast<size_t>(index)];
}

SmartPtr<zkapi::ILayer3D> HostLayers::GetLayerByName(const std::wstring& name) {
  for (const auto& layer : m_layers)
    if (layer->GetName() == name) return layer;
  return {};
}

// Null once the ids are used up. m_nextId only grows, so an id is not given twice.
SmartPtr<zkapi::ILayer3D> HostLayers::AddLayer() {
  if (m_nextId > kLastLayerId) return {};
  Add(m_nextId++, L"", 0x000000);
  return m_layers.back();
}

SmartPtr<HostLayer> HostLayers::FindById(int id) const {
  const auto found = m_byId.find(id);
  return found == m_byId.end() ? SmartPtr<HostLayer>() : SmartPtr<HostLayer>(found->second);
}

// Puts back a layer with its old id. Layer 0 exists from the constructor, so it is updated; any
// other id already present is refused.
bool HostLayers::Restore(int id, const std::wstring& name, COLORREF color) {
  if (id < 0 || id > kLastLayerId) return false;
  if (auto existing = FindById(id)) {
    if (id != 0) return false;
    existing->SetName(name);
    existing->SetColor(color);
    return true;
  }
  Add(id, name, color);
  // Restoring 5 makes the next new layer 6. The maximum matters when ids arrive out of order: 2
  // after 5 must not set it back to 3.
  m_nextId = std::max(m_nextId, id + 1);
  return true;
}

// ---- selection, highlighting, phantoms

namespace {

bool Same(const SmartPtr<zkapi::IZelkorAPIObject>& a, const SmartPtr<zkapi::IZelkorAPIObject>& b) {
  return a && b && zkapi::SameObject(a, b);
}

}  // namespace

// An object already selected is not added twice and still gives true; only null gives false.
bool HostSelectionManager::Select(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  if (!object) return false;
  for (const auto& s : m_selected)
    if (Same(s, object)) return true;
  m_selected.push_back(object);
  return true;
}

namespace {

// One object can be held through different interfaces at different addresses, so the pointer is
// brought to a common base before it serves as a key. The entries also hold the object itself, so
// its address is not reused while the key exists.
const zkapi::IAPIObject* Identity(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  return dynamic_cast<const zkapi::IAPIObject*>(object.get());
}

}  // namespace

// Choosing again changes the level but keeps the place in the order. The order numbers are shared
// with the labels.
bool HostChooseManager::Choose(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  if (!object) return false;
  const auto [entry, added] = m_chosen.try_emplace(Identity(object), Entry{object, m_type, m_nextOrder});
  if (added) {
    ++m_nextOrder;
  } else {
    entry->second.level = m_type;
  }
  return true;
}

bool HostChooseManager::ChooseList(const std::vector<SmartPtr<zkapi::IZelkorAPIObject>>& objects) {
  bool any = false;
  // Choose stands to the left of the "or", so it runs for every object and not only until the
  // first success.
  for (const auto& o : objects) any = Choose(o) || any;
  return any;
}

bool HostChooseManager::UnChoose(const SmartPtr<zkapi::IZelkorAPIObject>& object) {
  return object && m_chosen.erase(Identity(object)) > 0;
}

// The value for all colours also removes the labels; a single level removes its own entries and
// leaves the labels.
void HostChooseManager::UnChooseAll(zkChooseManagerTypeEnum type) {
  if (type == zkChMAllColors) {
    m_chosen.clear();
    m_labels.clear();
    return;
  }
  std::erase_if(m_chosen, [&](const auto& entry) { return entry.second.level == type; });
}

bool HostChooseManager::IsChosen(const SmartPtr<zkapi::IZelkorAPIObject>& object) const {
  return object && m_chosen.count(Identity(object)) > 0;
}

// An empty text takes the label away. Changing a text keeps the label's place in the order.
void HostChooseManager::SetLabel(const SmartPtr<zkapi::IZelkorAPIObject>& object, const std::wstring& text) {
  if (!object) return;
  if (text.empty()) {
    m_labels.erase(Identity(object));
    return;
  }
  const auto [entry, added] = m_labels.try_emplace(Identity(object), Label{object, text, m_nextOrder});
  if (added)
    ++m_nextOrder;
  else
    entry->second.text = text;
}

std::wstring HostChooseManager::LabelOf(const SmartPtr<zkapi::IZelkorAPIObject>& object) const {
  const auto found = object ? m_labels.find(Identity(object)) : m_labels.end();
  return found == m_labels.end() ? std::wstring() : found->second.text;
}

std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, std::wstring>> HostChooseManager::Labels() const {
  std::vector<const Label*> labels;
  for (const auto& [identity, label] : m_labels) labels.push_back(&label);
  // The map is sorted by address, which differs from run to run, so the order the labels were
  // first set in is restored here.
  std::sort(labels.begin(), labels.end(), [](const Label* a, const Label* b) { return a->order < b->order; });
  std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, std::wstring>> result;
  for (const Label* label : labels) result.emplace_back(label->object, label->text);
  return result;
}

std::optional<zkChooseManagerTypeEnum> HostChooseManager::LevelOf(
    const SmartPtr<zkapi::IZelkorAPIObject>& object) const {
  const auto found = object ? m_chosen.find(Identity(object)) : m_chosen.end();
  if (found == m_chosen.end()) return std::nullopt;
  return found->second.level;
}

std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, zkChooseManagerTypeEnum>> HostChooseManager::Chosen()
    const {
  std::vector<const Entry*> entries;
  for (const auto& [identity, entry] : m_chosen) entries.push_back(&entry);
  // Sorted for the same reason as the labels: in the order the objects were first chosen.
  std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  std::vector<std::pair<SmartPtr<zkapi::IZelkorAPIObject>, zkChooseManagerTypeEnum>> chosen;
  for (const Entry* entry : entries) chosen.emplace_back(entry->object, entry->level);
  return chosen;
}

// Drops a source still waiting, which would otherwise write over these triangles at the next read.
void HostTessellationObject::SetTriangles(const std::vector<float>& points, const std::vector<std::int32_t>& indices) {
  m_pending = nullptr;
  m_points = points;
  m_indices = indices;
}

// The source runs only when points or indices are first asked for, so triangles nobody looks at
// cost nothing. Whatever it refers to has to live until then.
void HostTessellationObject::SetTriangleSource(TriangleSource source) {
  m_points.clear();
  m_indices.clear();
  m_pending = std::move(source);
}

void HostTessellationObject::MakePending() const {
  if (!m_pending) return;
  // Moved out and cleared before the call, so a source that reads this object's points does not
  // start itself again. What it holds is released when this function returns.
  const TriangleSource source = std::move(m_pending);
  m_pending = nullptr;
  source(m_points, m_indices);
}

const std::vector<float>& HostTessellationObject::Points() const {
  MakePending();
  return m_points;
}

const std::vector<std::int32_t>& HostTessellationObject::Indices() const {
  MakePending();
  return m_indices;
}

// Also hides the object, so it has to be made visible again after it is filled anew.
void HostTessellationObject::Clear() {
  m_pending = nullptr;
  m_points.clear();
  m_indices.clear();
  m_linePoints.clear();
  m_segments.clear();
  m_placements.clear();
  m_visible = false;
}

SmartPtr<zkapi::IExternalTessellationObject> HostTessellationManager::CreateObject() {
  m_objects.push_back(zkapi::MakeObject<HostTessellationObject>());
  return m_objects.back();
}

bool HostTessellationManager::RemoveObject(const SmartPtr<zkapi::IExternalTessellationObject>& object) {
  // Both sides are compared as the interface pointer, since the address of the whole object may
  // differ from it.
  auto it = std::find_if(m_objects.begin(), m_objects.end(),
                         [&](const auto& o) { return static_cast<zkapi::IExternalTessellationObject*>(o.get()) == object.get(); });
  if (it == m_objects.end()) return false;
  m_objects.erase(it);
  return true;
}

int HostTessellationManager::VisibleCount() const {
  return static_cast<int>(std::count_if(m_objects.begin(), m_objects.end(), [](const auto& o) { return o->IsVisible(); }));
}

// ---- keys

namespace {

// Holds what SetKeyDown was told, for the whole process; the real keyboard is not asked.
std::set<int>& HeldKeys() {
  static std::set<int> keys;
  return keys;
}

}  // namespace

bool HostPressedKeys::IsPressed(zelkor::VirtualKeys key) const { return HeldKeys().count(key) != 0; }

// Keys are not counted: after two presses one release is enough, and releasing a key that is not
// down does nothing.
void SetKeyDown(zelkor::VirtualKeys key, bool down) {
  if (down)
    HeldKeys().insert(key);
  else
    HeldKeys().erase(key);
}

void ReleaseAllKeys() { HeldKeys().clear(); }

}  // namespace zkhost

// The temporary has no state of its own to set up, because the held keys live in the shared set.
bool zelkor::IsKeyDown(VirtualKeys key) { return zkhost::HostPressedKeys().IsPressed(key); }
