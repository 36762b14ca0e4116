// What a command, panel, event object or property sheet answers when it
// overrides nothing; shared ownership of commands; the life of a sheet.
#include <functional>
#include <optional>
#include <vector>

#include "host_model_support.h"
#include "mardune/BaseLibProperies.h"
#include "mardune/Unstitch.h"

namespace hostmodel {
namespace {

struct TinyProcess : BaseProcess {
  TinyProcess() : BaseProcess(L"Test", nullptr, nullptr, nullptr) {}
};

struct TinyPanel : PropertyManagerObject {
  TinyPanel() : PropertyManagerObject(L"Test", nullptr) {}
};

// Joins three interfaces in one object. Its own overrides return empty values or false and are not
// what the rows check; the rows call the answers inherited from the bases.
struct Defaults : ManipulatorProcess, HotPointProcess, BrushProcess {
  IZelkorDocument3DPtr GetDocument() override { return {}; }
  EditWidgetWrapPtr GetEdit() override { return {}; }
  bool BrushObject(IModelObjectPtr) override { return false; }
};

struct TinySheet : BaseLibProperies {
  TinySheet() : BaseLibProperies(L"Test", nullptr, nullptr, false) {}
};

// One expectation: the text printed on failure and a check that is run later, when the table is
// walked.
struct Row {
  const char* what;
  std::function<bool()> holds;
};

// The rows run in table order and share the variables below by reference. Several of them hand a
// variable to an operation and then check that it was left alone, so a row that changed one could
// also make later rows fail.
TEST(Defaults, EveryOperationAnswersAsTheFrameworkDefines) {
  auto process = std::make_shared<TinyProcess>();
  TinyPanel panel;
  Defaults other;
  // This sheet may live on the stack because no reference to it is taken. A sheet given out
  // through QueryInterface is deleted with its last reference, as the property sheet tests show,
  // and has to come from new.
  TinySheet sheet;
  BaseApplicationEventObject application;
  BaseLibraryMngEventObject libraries;
  BaseDocumentFrameEventObject frame;
  BaseDocumentEventObject documentEvents;
  IPropertyControlPtr control;
  int key = 32;
  // The two flags start out different, so an operation that set both to the same value would be
  // noticed whichever value it chose.
  bool enable = false, check = true;
  MbMatrix3D matrix;
  // A shift away from the identity makes a reset of the matrix visible, just as the origin (4, 5,
  // 6) does for the placement.
  matrix.Move(MbVector3D(1, 2, 3));
  MbPlacement3D place(MbCartPoint3D(4, 5, 6));
  std::set<std::wstring> guids{L"kept"};
  std::vector<double> parameters{1.0};
  std::vector<std::wstring> files;

  // Within a row the calls are joined by &&, so after the first unexpected answer the rest of that
  // row is not called. To find the operation at fault, go through the row from the left.
  const Row rows[] = {
      {"KeyPress true, code kept", [&] { return process->KeyPress(key, 0, {}) && key == 32; }},
      {"ContextMenuState false, flags kept",
       [&] { return !process->ContextMenuState(1, enable, check, {}) && !enable && check; }},
      {"user stop stored", [&] { process->SetUserStop(true); return process->GetUserStop(); }},
      {"not active before it runs", [&] { return !process->IsActive(); }},
      {"OpenHelp false", [&] { return !process->OpenHelp(); }},
      {"ProcessFilter false, flag kept", [&] { bool h = true; return !process->ProcessFilter({}, h) && h; }},
      {"MouseMove(object) true", [&] { return process->MouseMove(IModelObjectPtr()); }},
      {"MouseDown(object) true", [&] { return process->MouseDown(IAPIObjectPtr()); }},
      {"MouseDblClick(object) true", [&] { return process->MouseDblClick(IAPIObjectPtr()); }},
      {"no hint", [&] { return process->GetHint().empty(); }},
      {"no context menu", [&] { return process->GetContextMenuID() == 0; }},
      {"no edit widget", [&] { return !process->GetEdit(); }},
      {"control change true", [&] { return process->OnChangeControlValue(control); }},
      {"control command true", [&] { return process->OnControlCommand(control, 1); }},
      {"check and select items true",
       [&] { return process->OnCheckItem(control, 0, true) && process->OnSelectItem(control, 0, true); }},
      {"user menu false", [&] { return !process->OnUserMenuCommand(control, 1); }},
      {"tab expanded false", [&] { return !process->OnChangeTabExpanded(1); }},
      {"default context-menu type", [&] { return process->GetContextMenuType(0, 0) == zkProcessDefaultContextMenu; }},
      {"context panels true", [&] { return process->OnFillContextPanel({}) && process->OnFillContextIconMenu({}); }},
      {"end edit and double click true",
       [&] { return process->OnEndEditItem(control, 0) && process->OnDoubleClickItem(control, 0); }},
      {"no process name, first tab 0", [&] {
         return process->GetProcessName().empty() && process->GetFirstTabID() == 0 && process->GetFirstTabBmpImage() == 0;
       }},
      {"toolbar Enter, Esc, Help",
       [&] { return process->GetSpecToolBarButtons() == std::vector<int>{pbEnter, pbEsc, pbHelp}; }},
      {"no parameters, no preview group", [&] { return process->ParamCount() == 0 && !process->GetPreviewGroup(); }},
      {"LCS matrix kept", [&] {
         // The matrix is passed by reference, so a copy taken beforehand is needed to tell whether
         // it was changed.
         MbMatrix3D before = matrix;
         process->GetLCSMatrix(matrix);
         return matrix.IsSame(before);
       }},
      // A panel on PropertyManagerObject alone.
      {"panel button update true, state kept",
       [&] { return panel.OnButtonUpdate(pbEnter, enable, check) && !enable && check; }},
      {"panel activation true", [&] { return panel.ProcessActivate() && panel.ProcessDeactivate(); }},
      {"panel command help false", [&] { return !panel.OnCommandHelp(1); }},
      {"panel edit focus true", [&] { return panel.OnEditFocus(control, true); }},
      {"process events false", [&] {
         // Activate and Deactivate are different operations from ProcessActivate and
         // ProcessDeactivate, which answer true in a row above; these answer false.
         return !panel.PlacementChange(place) && !panel.ContextMenuClick(1) && !panel.Run() && !panel.Stop() &&
                !panel.Activate() && !panel.Deactivate() && !panel.FilterObject({}) && !panel.CreateTakeObject({}) &&
                !panel.EndProcess() && !panel.ProcessingGroupObjects({}, 0) && !panel.AbortProcess();
       }},
      // Event objects.
      {"application events true", [&] {
         return application.BeginOpenDocument(L"") && application.ChangeActiveDocument({}) &&
                application.ApplicationDestroy() && application.BeginCreate(4) && application.BeginOpenFile() &&
                application.BeginCloseAllDocument() && application.BeginRequestFiles(0, files) &&
                application.BeginChoiceMaterial(0) && application.ChoiceMaterial(L"", 0) &&
                application.IsNeedConvertToSavePrevious({}) && application.BeginConvertToSavePrevious({}) &&
                application.EndConvertToSavePrevious({}) && application.ChangeTheme(1) &&
                application.BeginDragOpenFiles(files, false);
       }},
      {"library events true", [&] {
         return libraries.BeginAttach({}) && libraries.Attach({}) && libraries.BeginDetach({}) &&
                libraries.Detach({}) && libraries.BeginExecute({}, 1) && libraries.EndExecute({}, 1) &&
                libraries.SystemControlStop({}) && libraries.SystemControlStart({}) &&
                libraries.AddLibraryDescription({}) && libraries.DeleteLibraryDescription({}) &&
                libraries.AddInsert({}) && libraries.DeleteInsert({}) && libraries.EditInsert({}) &&
                libraries.TryExecute({}, 1) && libraries.BeginInsertDocument({});
       }},
      {"frame events true", [&] {
         // ClosePaint is called on its own and its result is not looked at; it is here so that the
         // call is made at all.
         frame.ClosePaint();
         return frame.BeginPaint() && frame.BeginPaintGL() && frame.ClosePaintGL() && frame.AddGabarit() &&
                frame.Activate() && frame.Deactivate() && frame.CloseFrame() && frame.BeginPaintTmpObjects() &&
                frame.ClosePaintTmpObjects();
       }},
      {"document events true", [&] {
         return documentEvents.BeginCloseDocument() && documentEvents.BeginSaveDocument(L"") &&
                documentEvents.SaveDocument() && documentEvents.Activate() && documentEvents.Deactivate() &&
                documentEvents.BeginSaveAsDocument() && documentEvents.DocumentFrameOpen(nullptr) &&
                documentEvents.ProcessDestroyed(1) && documentEvents.ProcessActivate(1) &&
                documentEvents.ProcessDeactivate(1) && documentEvents.BeginProcess(1) &&
                documentEvents.EndProcess(1, true) && documentEvents.BeginAutoSaveDocument(L"") &&
                documentEvents.AutoSaveDocument() && documentEvents.ActivateToolbarSet("a", "b");
       }},
      {"manipulator events true", [&] {
         return other.RotateManipulator(1, 0, 0, 0, 0, 0, 1, 90, false) &&
                other.MoveManipulator(1, 1, 0, 0, 1, false) && other.ClickManipulatorPrimitive(1, 0) &&
                other.CreateManipulatorEdit(1, 0) && other.DestroyManipulatorEdit(1);
       }},
      // Manipulators, hot points, brush.
      {"manipulator place kept", [&] {
         // The comparison covers the origin, (4, 5, 6), and not the directions of the axes.
         MbPlacement3D before = place;
         other.GetManipulatorPlace(1, place);
         return place.GetOrigin() == before.GetOrigin();
       }},
      {"manipulators hidden, step 1",
       [&] { return !other.IsManipulatorVisible(3) && other.GetManipulatorStep(3) == 1.0 && other.GetManipulatorStep(-7) == 1.0; }},
      {"hot points index 0, visible", [&] { return other.GetHotPointObjIndex() == 0 && other.isVisibleHotPoints(5); }},
      {"brush kinds kept, no type",
       [&] { other.GetBrushObjectGUIDs(guids); return guids.size() == 1 && other.GetBrushObjType() == o3d_unknown; }},
      // Property sheets.
      {"sheet has no group name", [&] { return sheet.GetGroupName().empty(); }},
      {"sheet gets, updates and chooses nothing", [&] {
         // ApplyProperty answers with a number, not a flag, hence the comparison with 0.
         return !sheet.GetProperty(1, {}) && !sheet.UpdateProperty({}) && !sheet.OnChoiceProperty({}) &&
                sheet.ApplyProperty({}) == 0;
       }},
      {"sheet has no points, ends no edit",
       [&] { return !sheet.GetMouseEnterLeavePoint(1, 0, parameters) && parameters.size() == 1 && !sheet.EndEditProperty(); }},
      {"sheet has no property at any index", [&] {
         // The indices include a negative one and one far past a usual list. The answer is -1 for
         // each, the value that CountingSheet below uses for an index to be skipped.
         for (int i : {0, 1, 5, 1000, -1})
           if (sheet.GetPropertyID(i) != -1) return false;
         return true;
       }},
  };
  // EXPECT rather than ASSERT, so a failed row is reported by its name and the remaining rows
  // still run.
  for (const auto& row : rows) EXPECT_TRUE(row.holds()) << row.what;
}

// Records how many variables arrived, which shows that a call made through the interface reached
// this object.
struct Callback : PhantomCallback {
  void UpdatePhantomByVariables(const std::map<std::wstring, double>& variables) override { seen = variables.size(); }
  size_t seen = 0;
};
// The callback is a second base next to the process, so getting from the process side to it needs
// a cast across the whole object.
struct CallbackProcess : TinyProcess, Callback {};

// The calls name a base explicitly because the process gets these functions from both IBaseProcess
// and Process3DObject, and an unqualified call would be ambiguous.
TEST(SharedFromThis, DowncastSharesOwnershipOrGivesNothing) {
  auto plain = std::make_shared<TinyProcess>();
  const auto before = plain.use_count();
  // TinyProcess is no PhantomCallback, so the result is empty, and the unchanged use count shows
  // that the failed cast holds no share.
  EXPECT_FALSE(plain->IBaseProcess::downcasted_shared_from_this<PhantomCallback>());
  EXPECT_EQ(plain.use_count(), before);

  auto withCallback = std::make_shared<CallbackProcess>();
  auto callback = withCallback->Process3DObject::downcasted_shared_from_this<PhantomCallback>();
  ASSERT_TRUE(callback);
  // The two owners are withCallback and callback; the cast joined the existing ownership and did
  // not start a second count.
  EXPECT_EQ(withCallback.use_count(), 2);
  callback->UpdatePhantomByVariables({{L"h", 1.0}, {L"w", 2.0}});
  EXPECT_EQ(withCallback->seen, 2u);
  // Both bases reach the one owner.
  EXPECT_EQ(withCallback->IBaseProcess::shared_from_this().get(), static_cast<IBaseProcess*>(withCallback.get()));
  EXPECT_EQ(withCallback->Process3DObject::shared_from_this().get(), static_cast<Process3DObject*>(withCallback.get()));

  // An object on the stack has no shared_ptr owning it, so there is nothing to share, and the
  // standard library reports that with bad_weak_ptr.
  TinyProcess unowned;
  EXPECT_THROW(unowned.IBaseProcess::downcasted_shared_from_this<PhantomCallback>(), std::bad_weak_ptr);

  Host host;
  // Casting to the type the object already has must also work and give the same pointer.
  std::shared_ptr<ShapeMng> manager = host.Manager();
  EXPECT_EQ(manager->downcasted_shared_from_this<ShapeMng>(), manager);
}

struct Unstitch : BaseUnstitchProcess {
  std::shared_ptr<SharedUnstitchEditor> GetSharedUnstitchEditor() override { return {}; }
};

// The inner blocks matter: each process is destroyed at the end of its block, and the body's
// visibility is checked once more after that.
TEST(Unstitch, StateIsStoredAndHiddenBodiesComeBackAtTheEnd) {
  Host host;
  auto body = host.AddBox(10)->Bodies().at(0);
  {
    Unstitch empty;  // nothing to release
    empty.SetProcessState(uss_borders);
    EXPECT_EQ(empty.m_processState, uss_borders);
  }
  {
    Unstitch process;
    // Making the helper hides the body at once. The process's list holds the one reference to it,
    // so the helper goes when the process does.
    process.m_VisibleUtil.push_back(std::make_shared<UtilShowHideObject>(IBodyPtr(body), true));
    EXPECT_FALSE(body->IsVisible());
  }
  EXPECT_TRUE(body->IsVisible());
}

// A sheet that counts its life and offers one editable number.
struct CountingSheet : BaseLibProperies {
  // Both counters are held by reference and belong to the test. They must outlive the sheet,
  // because its destructor still writes to alive.
  explicit CountingSheet(int& alive, int& applied)
      : BaseLibProperies(L"Test", nullptr, nullptr, false), m_alive(alive), m_applied(applied) {
    ++m_alive;
  }
  ~CountingSheet() override { --m_alive; }
  std::wstring GetGroupName() override { return L"Box"; }
  // Index 0 is left out, index 3 ends the list.
  int GetPropertyID(int index) override { return index == 0 ? -1 : index == 1 ? 3075 : index == 2 ? 3076 : 0; }
  // Describes the property of an index; its value comes from UpdateProperty.
  bool GetProperty(int index, IPropertyParamPtr param) override {
    const int id = GetPropertyID(index);
    // This one test turns away both the skipped index, -1, and the end of the list, 0.
    if (id <= 0) return false;
    param->SetId(id);
    // Of the two properties just 3075 can be edited; 3076 is there to be shown and to refuse
    // changes.
    param->SetEditable(id == 3075);
    param->SetLimits(1, 1000);
    return true;
  }
  bool UpdateProperty(IPropertyParamPtr param) override {
    // The number is kept in m_value, while the other property has a constant text. The two results
    // are wrapped explicitly because both branches of the conditional need one type.
    param->SetValue(param->GetId() == 3075 ? zkapi::PropertyValue(m_value)
                                           : zkapi::PropertyValue(std::wstring(L"fixed")));
    return true;
  }
  int ApplyProperty(IPropertyParamPtr param) override {
    // std::get throws if the value is not a double. The editable property holds a double, so the
    // value that arrives here has that type.
    m_value = std::get<double>(param->GetValue());
    // The number of changes so far is the result, which a caller can read to see that the change
    // got through.
    return ++m_applied;
  }
  int& m_alive;
  int& m_applied;
  double m_value = 5;
};

// Follows one sheet from new to its deletion, with the reference count checked up to the moment
// the list takes over.
TEST(PropertySheets, TheHostsOneReferenceEndsTheSheet) {
  int alive = 0, applied = 0;
  auto* sheet = new CountingSheet(alive, applied);
  // A new sheet starts at zero; its first reference comes from a successful QueryInterface. The
  // refused request in between must neither add a reference nor leave a pointer.
  EXPECT_EQ(sheet->RefCount(), 0);
  void* object = nullptr;
  EXPECT_EQ(sheet->QueryInterface("IUnknownThing", &object), zkapi::E_NOINTERFACE_RESULT);
  EXPECT_EQ(object, nullptr);
  ASSERT_EQ(sheet->QueryInterface(zkapi::IID_ILibraryPropertiesObject, &object), zkapi::S_OK_RESULT);
  EXPECT_EQ(sheet->RefCount(), 1);
  {
    PropertyList list;
    // The list takes over the reference obtained above. The test does not release it itself, and
    // doing so would be one release too many.
    list.Show(static_cast<zkapi::ILibraryPropertiesObject*>(object));
    EXPECT_EQ(list.GroupName(), L"Box");
    ASSERT_EQ(list.Rows().size(), 2u);  // index 0 skipped, index 3 ends the list
    EXPECT_EQ(FormatPropertyValue(list.Find(3075)->GetValue()), L"5");
    EXPECT_EQ(FormatPropertyValue(list.Find(3076)->GetValue()), L"fixed");
    int result = 0;
    // The typed text is turned into a number and checked against the limits 1 to 1000 before it
    // reaches the sheet. 12.5 passes and is the first change, so the result is 1.
    EXPECT_TRUE(list.Apply(3075, L"12.5", result).ok);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(FormatPropertyValue(list.Find(3075)->GetValue()), L"12.5");  // read again after the change
    EXPECT_FALSE(list.Apply(3075, L"5000", result).ok);  // beyond the limits
    EXPECT_FALSE(list.Apply(3075, L"abc", result).ok);
    EXPECT_FALSE(list.Apply(3076, L"x", result).ok);  // not editable
    EXPECT_FALSE(list.Apply(9999, L"1", result).ok);
    EXPECT_FALSE(list.Choose(3075, result).ok);  // no choice button
    // The refused attempts did not reach ApplyProperty: the count is still the 1 of the accepted
    // change.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(alive, 1);
  }
  // The end of the list released the last reference, and that deleted the sheet.
  EXPECT_EQ(alive, 0);
}

// A sheet is made for one object; undo and redo may put another in its place.
// The list is then made again from the object the step left (selected), or
// emptied when the step took the object out.
TEST(PropertySheets, UndoAndRedoShowTheObjectTheStepLeft) {
  Host host;
  const std::uint32_t id = host.AddBox(10)->GetId();
  int alive = 0, applied = 0;
  // Keeps the objects that sheets were requested for, in order, so its size is the number of
  // requests.
  std::vector<IZelkorAPIObjectPtr> asked;
  auto sheets = [&](IZelkorAPIObjectPtr object) -> zkapi::ILibraryPropertiesObject* {
    asked.push_back(object);
    // QueryInterface gives the new sheet its first reference, and the caller receives that
    // reference with the returned pointer.
    void* sheet = nullptr;
    (new CountingSheet(alive, applied))->QueryInterface(zkapi::IID_ILibraryPropertiesObject, &sheet);
    return static_cast<zkapi::ILibraryPropertiesObject*>(sheet);
  };
  // Looks the object up by number each time, since a step may have replaced it. The old sheet must
  // be gone, leaving one alive; the last sheet must have been made for the present object, and
  // that object must be the whole selection.
  const auto shownIsTheModels = [&] {
    const IZelkorAPIObjectPtr now(host.document->FindUserObject(id).get());
    const auto selected = host.document->Selection()->GetSelected();
    return alive == 1 && zkapi::SameObject(asked.back(), now) && selected.size() == 1 &&
           zkapi::SameObject(selected[0], now);
  };
  {
    // The helper is closed at the end of the block, so the change of length is a finished step
    // before the object is selected.
    Undo3DHelper step(IZelkorDocument3DPtr(host.document), false, L"Longer");
    host.document->FindUserObject(id)->SetParam(L"length", 20.0);
  }
  ASSERT_TRUE(host.actions.Select(IModelObjectPtr(host.document->FindUserObject(id).get()), sheets).ok);
  const IZelkorAPIObjectPtr first = asked.back();
  ASSERT_TRUE(host.actions.Undo().ok);
  EXPECT_EQ(asked.size(), 2u);
  // Undo put another object with the same number in place, so a sheet still tied to the first one
  // would show an object no longer in the model.
  EXPECT_FALSE(zkapi::SameObject(asked.back(), first));
  EXPECT_TRUE(shownIsTheModels()) << "undo";
  ASSERT_TRUE(host.actions.Redo().ok);
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(shownIsTheModels()) << "redo";
  EXPECT_EQ(host.actions.Redo().error, "there is nothing to redo");

  // Declared outside the block, because the number is needed after the step has been closed.
  std::uint32_t made = 0;
  {
    Undo3DHelper step(IZelkorDocument3DPtr(host.document), false, L"Create");
    made = host.AddBox(30)->GetId();
  }
  ASSERT_TRUE(host.actions.Select(IModelObjectPtr(host.document->FindUserObject(made).get()), sheets).ok);
  // The step undone is the creation of the selected box, so no object is left to make a sheet for.
  ASSERT_TRUE(host.actions.Undo().ok);
  EXPECT_FALSE(host.actions.Properties().HasSheet());
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(host.document->Selection()->GetSelected().empty());
}

// A list row takes one of its items, by its text in any letter case or else by
// its index, and nothing else; a row whose value is text holds the item's text.
TEST(PropertySheets, AListRowTakesOnlyItsItems) {
  HostPropertyParam textRow, indexRow;
  // The items have the indices 0 to 3, so "4" and "-1" name none. The third item reads "12", which
  // lets the cases tell a text match from an index: "12" gives item 2, and so does "2".
  for (HostPropertyParam* row : {&textRow, &indexRow}) row->SetListItems({L"Mineral wool", L"Foam", L"12", L"Минеральная вата"});
  // The kind of value a row already holds decides the form of the result: this row gets the item's
  // text, the other one its index. For "1" that is "Foam" and 1.
  textRow.SetValue(std::wstring(L"Foam"));
  indexRow.SetValue(std::int32_t(0));
  const struct {
    const wchar_t* typed;
    std::optional<zkapi::PropertyValue> text, index;  // none: refused
  } cases[] = {
      {L"Foam", std::wstring(L"Foam"), std::int32_t(1)},
      {L"1", std::wstring(L"Foam"), std::int32_t(1)},
      {L"12", std::wstring(L"12"), std::int32_t(2)},  // an item's text before an index
      {L"2", std::wstring(L"12"), std::int32_t(2)},
      {L"No such type", {}, {}},
      {L"foam", std::wstring(L"Foam"), std::int32_t(1)},  // an item in another letter case
      {L"МИНЕРАЛЬНАЯ ВАТА", std::wstring(L"Минеральная вата"), std::int32_t(3)},
      {L"minerals", {}, {}},
      {L"4", {}, {}},
      {L"-1", {}, {}},
      {L"", {}, {}},
  };
  for (const auto& c : cases) {
    // Turns a refusal into an empty optional, so accepted and refused input can be compared with
    // the table in the same way. The row is passed as const, so one case does not influence the
    // next.
    const auto parsed = [&](const HostPropertyParam& row) -> std::optional<zkapi::PropertyValue> {
      zkapi::PropertyValue value;
      if (!ParsePropertyValue(row, c.typed, value)) return std::nullopt;
      return value;
    };
    EXPECT_EQ(parsed(textRow), c.text) << ToUtf8(c.typed);
    EXPECT_EQ(parsed(indexRow), c.index) << ToUtf8(c.typed);
  }
}

TEST(PropertySheets, ASheetThatNeverEndsItsListIsAskedABoundedNumberOfTimes) {
  struct Endless : BaseLibProperies {
    Endless() : BaseLibProperies(L"Test", nullptr, nullptr, false) {}
    // The comma counts the call and then returns -1, which means skip this index; the 0 that would
    // end the list does not come.
    int GetPropertyID(int) override { return ++asked, -1; }
    int asked = 0;
  };
  auto* sheet = new Endless;
  void* object = nullptr;
  sheet->QueryInterface(zkapi::IID_ILibraryPropertiesObject, &object);
  // The sheet now has two references, the one from QueryInterface that goes to the list and this
  // one. Without it the sheet would be deleted with the list, before its counter is read.
  sheet->AddRef();  // the test looks at it after the list lets go
  {
    PropertyList list;
    list.Show(static_cast<zkapi::ILibraryPropertiesObject*>(object));
    EXPECT_TRUE(list.Rows().empty());
  }
  // The bound itself is the number of calls: the list goes up to it and then gives up.
  EXPECT_EQ(sheet->asked, PropertyList::kMaxPropertyIndex);
  // Gives back the test's own reference, the last one, which deletes the sheet.
  sheet->Release();
}

TEST(PropertySheets, SelectingAnObjectAsksTheLibraryForItsSheet) {
  Host host;
  auto box = host.AddBox(10);
  int alive = 0, applied = 0;
  IZelkorAPIObjectPtr asked;
  auto sheets = [&](IZelkorAPIObjectPtr object) -> zkapi::ILibraryPropertiesObject* {
    // The object is kept so that the test can check the sheet was requested for the selected box.
    asked = object;
    void* sheet = nullptr;
    (new CountingSheet(alive, applied))->QueryInterface(zkapi::IID_ILibraryPropertiesObject, &sheet);
    return static_cast<zkapi::ILibraryPropertiesObject*>(sheet);
  };
  ASSERT_TRUE(host.actions.Select(IModelObjectPtr(box.get()), sheets).ok);
  // SameObject is used because the two sides come from different interface pointers to the box.
  EXPECT_TRUE(zkapi::SameObject(asked, IZelkorAPIObjectPtr(box.get())));
  EXPECT_EQ(host.document->Selection()->GetSelected().size(), 1u);
  EXPECT_EQ(alive, 1);
  // An empty pointer stands for no object. The sheet of the box is released and, as the count of 0
  // shows, no new one stays alive.
  ASSERT_TRUE(host.actions.Select(IModelObjectPtr(), sheets).ok);  // deselect: the sheet goes
  EXPECT_EQ(alive, 0);
  EXPECT_TRUE(host.document->Selection()->GetSelected().empty());
}

}  // namespace
}  // namespace hostmodel
