#pragma once
// The host's property list of a selected object. An application library
// describes its objects through a property sheet (ILibraryPropertiesObject)
// that it hands the host with one reference; the host asks the sheet for
// its properties by index (GetPropertyID: 0 ends the list, -1 skips the
// index), has the sheet describe the property of each index in one
// IPropertyParam (GetProperty) and fill in its value (UpdateProperty), and
// hands a changed value back through ApplyProperty; a choice button of a
// property calls OnChoiceProperty, and a choice made is then applied. It releases the sheet when the
// selection changes. Included by zkapi.h.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "zkapi/zkapi.h"

// How the property list shows a property.
enum zkObjectPropertyControlTypeEnum : std::int32_t {
  zkPropertyGroup = 0,
  zkPropertyEditDouble = 7,
  zkPropertyListCheck = 15,
  zkPropertyListString = 17,
  zkPropertyEdit = 31,
  zkPropertyExternalStringEdit = 35,
  zkPropertyEditInt = 10,
  zkPropertyFontImageList = 38,
};

// What text typed into a list row it takes.
enum zkPropertyListTextEnum : std::int32_t {
  zkListTextItem = 0,  // one of its items, letter case aside, or an item's index
  zkListTextFree = 1,  // any text: an editable list, whose sheet says what a text means
};

// Value types of the properties of a property library.
enum zkPropertyTypeEnum : std::int32_t {
  zkPropertyTypeUnknown = 0,
  zkPropertyTypeInt = 1,
  zkPropertyTypeDouble = 2,
  zkPropertyTypeString = 3,
};

// Numeric id of a property of a property library.
using NumericId = std::int64_t;

namespace zkapi {

using PropertyValue = std::variant<std::monostate, double, std::int32_t, bool, std::wstring, std::vector<std::uint8_t>>;

// One row of the property list.
class IPropertyParam : public virtual IZelkorAPIObject {
public:
  virtual int GetId() const = 0;
  virtual void SetId(int id) = 0;
  virtual void SetResModule(void* resModule) = 0;
  virtual void* GetResModule() const = 0;
  virtual zkObjectPropertyControlTypeEnum GetControlType() const = 0;
  virtual void SetControlType(zkObjectPropertyControlTypeEnum type) = 0;
  virtual bool GetEditable() const = 0;
  virtual void SetEditable(bool editable) = 0;
  virtual void SetLimits(double minimum, double maximum) = 0;
  virtual double GetMinimum() const = 0;
  virtual double GetMaximum() const = 0;
  virtual PropertyValue GetValue() const = 0;
  virtual void SetValue(const PropertyValue& value) = 0;
  virtual std::vector<std::wstring> GetListItems() const = 0;
  virtual void SetListItems(const std::vector<std::wstring>& items) = 0;
  virtual zkPropertyListTextEnum GetListText() const = 0;
  virtual void SetListText(zkPropertyListTextEnum rule) = 0;
  // A row of pictures: the key of its image list and the pictures it
  // offers, each by the resource id of its text (the row's value). The row
  // takes no other value.
  virtual std::wstring GetImageListKey() const = 0;
  virtual std::vector<std::int32_t> GetImageListPictures() const = 0;
  virtual void SetImageList(const std::wstring& key, const std::vector<std::int32_t>& pictures) = 0;
  // A button beside the value that opens a choice (OnChoiceProperty).
  virtual bool GetChoiceButton() const = 0;
  virtual void SetChoiceButton(bool on) = 0;
  virtual int GetOption() const = 0;
  virtual void SetOption(int option) = 0;
};

// Interface ids for ILibraryPropertiesObject::QueryInterface.
inline constexpr const char* IID_ILibraryPropertiesObject = "ILibraryPropertiesObject";
inline constexpr long S_OK_RESULT = 0;
inline constexpr long E_NOINTERFACE_RESULT = -1;

// A property sheet of an application library (COM-like reference counting:
// AddRef and Release of IAPIObject; the sheet deletes itself at zero).
class ILibraryPropertiesObject : public virtual IAPIObject {
public:
  // Gives the sheet as the interface named by iid with one more reference.
  virtual long QueryInterface(const char* iid, void** object) = 0;
  virtual std::wstring GetGroupName() = 0;
  virtual bool GetProperty(int index, SmartPtr<IPropertyParam> param) = 0;
  virtual bool UpdateProperty(SmartPtr<IPropertyParam> param) = 0;
  virtual int ApplyProperty(SmartPtr<IPropertyParam> param) = 0;
  virtual bool OnChoiceProperty(SmartPtr<IPropertyParam> param) = 0;
  virtual bool GetMouseEnterLeavePoint(int propertyId, int pointIndex, std::vector<double>& parameters) = 0;
  virtual bool EndEditProperty() = 0;
  virtual int GetPropertyID(int index) = 0;
};

}  // namespace zkapi

using IPropertyParamPtr = zkapi::SmartPtr<zkapi::IPropertyParam>;
