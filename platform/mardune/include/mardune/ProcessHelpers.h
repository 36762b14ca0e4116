#pragma once
// Small helpers of commands and editors: editing a feature, redrawing the
// window once, highlighting, undo steps, the process mix-ins.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mardune/ProcessEnums.h"
#include "mardune/SharedFromThis.h"
#include "zkapi/zkapi.h"

class UtilShowHideObject;

// An existing feature opened for editing: the document records the edit as
// one undo step, closed when the helper goes.
class EditFeatureHelper {
public:
  EditFeatureHelper(IZelkorDocument3DPtr document, IFeaturePtr feature);
  ~EditFeatureHelper();
  EditFeatureHelper(const EditFeatureHelper&) = delete;
  EditFeatureHelper& operator=(const EditFeatureHelper&) = delete;
  IFeaturePtr GetFeature() const { return m_feature; }

private:
  IZelkorDocument3DPtr m_document;
  IFeaturePtr m_feature;
};

// The document's window is redrawn once when the last holder of the
// document's utility lets go, however many asked for a redraw meanwhile.
class RefreshWindowUtil {
public:
  explicit RefreshWindowUtil(IZelkorDocument3DPtr document);
  ~RefreshWindowUtil();
  RefreshWindowUtil(const RefreshWindowUtil&) = delete;
  RefreshWindowUtil& operator=(const RefreshWindowUtil&) = delete;

  // The document's shared utility (made when nobody holds one).
  static std::shared_ptr<RefreshWindowUtil> GetUtil(IZelkorDocument3DPtr document);
  // Redraws now unless a utility of the document is held; then the redraw
  // happens when it is let go.
  static void tryRefreshWindow(IZelkorDocument3DPtr document);
  // How often the window of a document was redrawn (the host's count).
  static int RefreshCount(const IZelkorDocument3DPtr& document);

private:
  IZelkorDocument3DPtr m_document;
};

// Highlighting of objects through the document's choose manager.
class Highlighter {
public:
  explicit Highlighter(IZelkorDocument3DPtr document);
  // Takes the choose manager from the document (once).
  void InitChooseMng();
  bool ChooseObject(const IModelObjectPtr& object, zkChooseManagerTypeEnum level);
  // Highlights the objects at a level and restores the manager's level.
  bool ChooseObjects(const std::vector<IModelObjectPtr>& objects, zkChooseManagerTypeEnum level);
  bool UnChooseObject(const IModelObjectPtr& object);
  void UnChooseAll(zkChooseManagerTypeEnum level);
  void UnSelectAll();
  // The number "1" (first) or "2" beside an object in the view: it moves
  // from the object that had it; without an object it goes.
  void UpdateObjectNumber(bool first, const IModelObjectPtr& object);
  IChooseManagerPtr GetChooseManager() const { return m_chooseManager; }

private:
  IZelkorDocument3DPtr m_document;
  IChooseManagerPtr m_chooseManager;
  IModelObjectPtr m_numbered[2];  // the objects numbered 1 and 2
};

// The undo history while the helper lives: with outsideHistory false the
// changes made are one undo step (named name); with true they are kept out
// of the history (no step is recorded for them).
class Undo3DHelper {
public:
  Undo3DHelper(IZelkorDocument3DPtr document, bool outsideHistory, const std::wstring& name = L"");
  ~Undo3DHelper();
  Undo3DHelper(const Undo3DHelper&) = delete;
  Undo3DHelper& operator=(const Undo3DHelper&) = delete;

private:
  IZelkorDocument3DPtr m_document;
  bool m_step;
};

// Builds again what changed in the work part meanwhile, when the helper goes
// (when asked), and names each object that built before and builds no more
// with its reason (a rib whose member the change shortened away from it).
class TreeNeedRebuildUtil {
public:
  TreeNeedRebuildUtil(IZelkorDocument3DPtr document, bool rebuild);
  ~TreeNeedRebuildUtil();
  TreeNeedRebuildUtil(const TreeNeedRebuildUtil&) = delete;
  TreeNeedRebuildUtil& operator=(const TreeNeedRebuildUtil&) = delete;

private:
  IZelkorDocument3DPtr m_document;
  bool m_rebuild;
  std::set<std::uint32_t> m_validBefore;  // the work part's objects that built
};

// Hides a body while the object lives (the unstitch command's view of a
// plate's borders), shows it again after.
class UtilShowHideObject {
public:
  UtilShowHideObject(IBodyPtr body, bool hide);
  ~UtilShowHideObject();
  UtilShowHideObject(const UtilShowHideObject&) = delete;
  UtilShowHideObject& operator=(const UtilShowHideObject&) = delete;
  IBodyPtr GetBody() const { return m_body; }

private:
  IBodyPtr m_body;
  bool m_hidden;
};

// Mix-in through which a command's phantom is rebuilt from named values.
class PhantomCallback {
public:
  virtual ~PhantomCallback() {}
  virtual void UpdatePhantomByVariables(const std::map<std::wstring, double>& variables) { (void)variables; }
};
