#pragma once
// What the parameter views and builders of the framework's object kinds
// share: the view factory of a kind, a builder's parameters and failure,
// and the plane of a border item.
#include <optional>
#include <string>
#include <vector>

#include "gemkern/MbPlacement3D.h"
#include "mardune/ZelkorAppl.h"
#include "zkapi/builders.h"
#include "zkapi/host_model.h"

namespace mardune {

template <class View>
IAPIObjectPtr MakeView(const IUserParametersPtr& record) {
  return record ? IAPIObjectPtr(zkapi::MakeObject<View>(record)) : IAPIObjectPtr();
}

// The parameter interface of the object being built; empty when its
// record does not offer it.
template <class Param>
zkapi::SmartPtr<Param> ParamsOf(zkapi::IBuildContext& context) {
  const IUserParametersPtr record = context.GetParameters();
  return zkapi::SmartPtr<Param>(record ? zkhost::MakeParameterObject(record) : IAPIObjectPtr());
}

// Sets the reason and answers false.
bool Fail(zkapi::IBuildContext& context, const std::wstring& reason);
// The name of the object that owns a body, for a reason; empty for none.
std::wstring NameOfBody(const IBodyPtr& body);

// Whether the object a reference names is gone from the part (deleted),
// not merely without the body named (a damaged reference) or without a
// solid. An operation whose operated object is gone acts on nothing: it is
// built, changes no body and has no error.
bool IsDeletedObject(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref);

// Why an object cannot be built: the framework's text of the id in the
// interface language, its placeholders filled in order.
std::wstring BuildReason(int id, const std::vector<ZelkorAppl::TextValue>& values = {});
// A record's value as stored, for a reason: a list in brackets ("[0,1]",
// "[]"), nothing stored as "[]".
std::wstring StoredValueText(const IUserParameters& record, const wchar_t* key);
// A value as a reason shows it where its type is the fault: a text in
// quotes (a number held as the text "10" must not read as 10), a flag as
// true or false, a list in brackets.
std::wstring TypedValueText(const zkapi::ParamValue& value);
// The reason of a record whose number under the key is none: it holds a
// text, a list or a flag, or a number without end (a hand-edited
// document's). Nullopt when it holds a finite number (a whole number is
// one) or nothing.
std::optional<std::wstring> NotANumberReason(const IUserParameters& record, const wchar_t* key);
// The reason of a record whose stored value is damaged (a hand-edited
// document's): the text of the id with the key and its value as stored (a
// list in brackets, "[0,1]", "[]") before the other values.
std::wstring DamagedValueReason(int id, const IUserParameters& record, const wchar_t* key,
                                std::vector<ZelkorAppl::TextValue> more = {});
// The reason a plate's thickness under the key (a positive number) is below
// the least its fields take, 0.1 mm: a damaged document's 1e-5 made a plate
// of no steel, an import's 1e-7 one the kernel cannot extrude. Nullopt when
// it is not.
std::optional<std::wstring> TooThinPlateReason(const IUserParameters& record, const wchar_t* key, double thickness);

// The reason an object cannot be built whose references under the key name
// the object itself, or an object that stands on it (a hand-edited
// document's; the commands refuse such a pick): nullopt when none does.
std::optional<std::wstring> SelfReferenceReason(zkapi::IBuildContext& context, const IUserParameters& record,
                                                const wchar_t* key);

// A list of references with each taken once, in the order first given (a
// hand-edited document may name an object or a face twice); in time linear
// in the list.
std::vector<zkapi::ObjectRef> EachOnce(const std::vector<zkapi::ObjectRef>& refs);

// On opening: a list of references of a hand-edited document that names an
// entry again keeps each entry once, where it was first named, and a list of
// numbers kept beside it (per entries numbers each) keeps the numbers of the
// entries kept. The warning is the text of the id with the key, the entry
// repeated and how many repeats; none when nothing is repeated.
std::optional<std::wstring> TakeListedOnce(IUserParameters& record, const wchar_t* key, int text,
                                           const wchar_t* beside = nullptr, std::size_t perEntry = 0);

// The plane of a border: a planar face, or the first planar face of an
// object's body, read through the context so that the build follows the
// border's body. Z is the surface's normal, or with outward the face's
// outward normal.
std::optional<MbPlacement3D> BorderPlane(zkapi::IBuildContext& context, const zkapi::ObjectRef& ref,
                                         bool outward = false);

}  // namespace mardune
