/*
 * Runs a property panel over a fixed table of rows, each tying a colour control to the command id
 * its colour is filed under. A changed control goes into the panel's own configuration copy, and
 * the whole panel is then refreshed, because the two buttons beside a colour depend on the
 * document's layers as well as on the copy. Those buttons move a colour between row and layer:
 * towards the layer it changes the document at once, towards the row it waits in the copy.
 * EndProcess hands the copied layer record to the shape manager before asking it to write.
 */
#include "core/vp_LayersConfig.h"

#include "mardune/ShapeMng.h"
#include "mardune/ZelkorAppl.h"
#include "res/Ferrolan_res.h"

namespace {

constexpr int kTakeLayerColourImage = 59045;
constexpr int kTakeLayerColourTip = 30570;
constexpr int kGiveLayerColourImage = 59044;
constexpr int kGiveLayerColourTip = 30572;
constexpr int kUseLayersHint = 30546;
constexpr int kUseLayersTip = 30547;

// Empty for a missing manager and also for one whose configuration is of another type; the
// constructor then lets the panel start from a default configuration.
FerrolanConfigPtr WorkConfigOf(const std::shared_ptr<ShapeMng>& owner) {
  return owner ? std::dynamic_pointer_cast<FerrolanConfig>(owner->GetWorkConfig()) : nullptr;
}

}  // namespace

void CreateLayersConfiguration(std::shared_ptr<ShapeMng> mng) {
  if (!mng) return;
  auto process = std::make_shared<LayersConfigProcess>(mng, mng->GetDocument());
  // From here on the host's run keeps the process alive.
  process->RunProcess();
}

ILayer3DPtr getLayerBaName(const IDocument3DManagerPtr& docManager, const std::wstring& layerName) {
  // A row without a layer name ends here, so it counts as having no layer and its two buttons stay
  // off.
  if (!docManager || layerName.empty()) return {};
  ILayers3DPtr layers = docManager->GetLayers();
  return layers ? layers->GetLayerByName(layerName) : ILayer3DPtr();
}

const std::vector<LayersConfigProcess::Row>& LayersConfigProcess::Rows() {
  // The values stand in the order control, hint, tip, command: control 30548 edits the colour
  // filed under command 979. The table is built on the first call and kept, so the pointers
  // FindRow gives out stay valid.
  static const std::vector<Row> rows{
      {30548, 30549, 30550, 979}, {30551, 30552, 30553, 975}, {30554, 30555, 30556, 997}, {30557, 30558, 30559, 993},
      {30560, 30561, 30562, 980}, {30563, 30564, 30565, 981}, {30566, 30567, 30568, 988},
  };
  return rows;
}

// Null also serves as the answer "not a colour row", for instance for the switch's check box
// 30545; both event handlers depend on that.
const LayersConfigProcess::Row* LayersConfigProcess::FindRow(int control) {
  for (const Row& row : Rows())
    if (row.control == control) return &row;
  return nullptr;
}

// Members are initialised in the order the class declares them: the document manager is taken from
// m_doc after the move, wrk_config from m_owner, and m_config from wrk_config. The base class
// comes first and still reads the parameter owner. Reordering the members in the class would make
// an initialiser read one that is not yet set.
LayersConfigProcess::LayersConfigProcess(std::shared_ptr<ShapeMng> owner, IZelkorDocument3DPtr doc)
    : PropertyManagerObject(owner ? owner->GetLibName() : std::wstring(), owner ? owner->GetResModule() : nullptr),
      m_doc(std::move(doc)),
      m_docManager(m_doc ? m_doc->GetDocument3DManager() : IDocument3DManagerPtr()),
      m_owner(std::move(owner)),
      wrk_config(WorkConfigOf(m_owner)),
      m_config(wrk_config ? std::make_shared<FerrolanConfig>(*wrk_config) : std::make_shared<FerrolanConfig>()) {}

LayersConfigProcess::~LayersConfigProcess() = default;

bool LayersConfigProcess::RunProcess() {
  if (!PreparePanelProcess(GetDocument(), false, LoadStr(IDS_LAYERS_COLOR_PROMPT))) return false;
  return GetProcess()->Start(0, true);
}

bool LayersConfigProcess::InitProcessParam() {
  const bool made = PropertyManagerObject::InitProcessParam();
  // Done whatever the base class answered; EndProcess is the place where the process events are
  // ended again.
  AdviseProcess3DEvents();
  return made;
}

std::wstring LayersConfigProcess::GetProcessName() { return LoadStr(IDS_LAYERS_COLOR_CAPTION); }

// ---- the panel

std::uint32_t LayersConfigProcess::RowColor(std::uint32_t command) const {
  // Zero is the colour shown if the lookup leaves the variable untouched, since its result is not
  // examined.
  std::uint32_t color = 0;
  m_config->m_layersColorCfg.getLayerColorByCommand(command, color);
  return color;
}

// Creates the controls with their stored values first and calls UpdateControls last, because that
// step finds the controls by id and sets the state of buttons that must already have been added.
void LayersConfigProcess::ShowControls() {
  IPropertyCheckBoxPtr box = CreateCheckBox(true, false);
  InitPropertyControl(box, kUseLayersBox, kUseLayersHint, kUseLayersTip, true, zkNameAlwaysVisible, true);
  if (box) box->SetChecked(Layers().m_useLayers);
  for (const Row& row : Rows()) {
    IPropertyColorPtr color = CreateColor();
    InitPropertyControl(color, row.control, row.hint, row.tip, true, zkNameAlwaysVisible, true);
    if (color) color->SetColor(RowColor(row.command));
    AddAdditionalButton(color, kTakeLayerColour, kTakeLayerColourImage, kTakeLayerColourTip, 0);
    AddAdditionalButton(color, kGiveLayerColour, kGiveLayerColourImage, kGiveLayerColourTip, 0);
  }
  UpdateControls();
}

void LayersConfigProcess::UpdateControls() {
  if (Layers().m_useLayers)
    updateColorControlEnable();
  else
    updateColorControlDisable();
}

// Refreshes each row from the copy, which is how a colour taken from a layer becomes visible:
// synchLayerColor changes only the record, not the control.
void LayersConfigProcess::updateColorControlEnable() {
  for (const Row& row : Rows()) {
    IPropertyControlPtr control = GetPropertyControl(row.control);
    if (!control) continue;
    const std::uint32_t color = RowColor(row.command);
    std::wstring name;
    Layers().getLayerNameByCommand(row.command, name);
    if (IPropertyColorPtr colorControl{control}) colorControl->SetColor(color);
    control->SetEnabled(true);
    // The buttons compare the row with the document's layer of its name.
    ILayer3DPtr layer = getLayerBaName(m_docManager, name);
    // Both buttons are on only while there is something to carry over. With row colour 255 and
    // layer colour 0 both are on; with 255 on both sides, or without a layer, both are off.
    const bool differs = layer && layer->GetColor() != color;
    control->SetAdditionalButtonEnabled(kTakeLayerColour, differs);
    control->SetAdditionalButtonEnabled(kGiveLayerColour, differs);
  }
}

// Only the controls are switched off. The colours remain in the copy, so turning layers on again
// brings back the same ones.
void LayersConfigProcess::updateColorControlDisable() {
  for (const Row& row : Rows())
    if (IPropertyControlPtr control = GetPropertyControl(row.control)) control->SetEnabled(false);
}

bool LayersConfigProcess::OnChangeControlValue(IPropertyControlPtr control) {
  if (!control) return false;
  const int id = control->GetId();
  if (id == kUseLayersBox) {
    // A control that turns out not to be a check box counts as unchecked.
    IPropertyCheckBoxPtr box(control);
    Layers().m_useLayers = box && box->GetChecked();
  } else if (const Row* row = FindRow(id)) {
    if (IPropertyColorPtr color{control}) Layers().setLayerColorByCommand(row->command, color->GetColor());
  } else {
    return false;
  }
  UpdateControls();
  return true;
}

bool LayersConfigProcess::OnControlCommand(IPropertyControlPtr control, int buttonId) {
  const Row* row = control ? FindRow(control->GetId()) : nullptr;
  if (!row) return false;
  const bool done = synchLayerColor(row->command, buttonId);
  // Refreshed after either direction: the row and its layer now agree, so both buttons go off.
  UpdateControls();
  return done;
}

bool LayersConfigProcess::synchLayerColor(std::uint32_t command, int buttonId) {
  std::wstring name;
  Layers().getLayerNameByCommand(command, name);
  ILayer3DPtr layer = getLayerBaName(m_docManager, name);
  if (!layer) return false;
  if (buttonId == kGiveLayerColour) {
    layer->SetColor(RowColor(command));
    layer->Update();
    // The manager needs no check here, since getLayerBaName finds a layer only through an existing
    // manager.
    m_docManager->Update();
    return true;
  }
  if (buttonId == kTakeLayerColour) {
    Layers().setLayerColorByCommand(command, layer->GetColor());
    return true;
  }
  return false;
}

// ---- the process

bool LayersConfigProcess::Run() {
  SetStarting(false);
  return false;
}

// Only the layer record is copied back, so the other settings of the manager's configuration stay
// as they are. The copy has to come before WriteConfig, which works on the manager's configuration
// and not on the panel's.
bool LayersConfigProcess::EndProcess() {
  // However the panel ends, its layer record is kept and written.
  if (wrk_config && wrk_config != m_config) wrk_config->m_layersColorCfg = m_config->m_layersColorCfg;
  if (m_owner) m_owner->WriteConfig();
  TerminateProcessEvents();
  return true;
}

bool LayersConfigProcess::OnButtonClick(int buttonId) {
  // The base class handles the click first; for the help button its answer is replaced by that of
  // OpenHelp.
  bool result = PropertyManagerObject::OnButtonClick(buttonId);
  if (buttonId == pbHelp) result = OpenHelp();
  return result;
}

bool LayersConfigProcess::OpenHelp() {
  ZelkorAppl::OpenHelp(GetLibName(), kHelpTopic);
  return true;
}

// ---- nothing to pick, nothing to show

bool LayersConfigProcess::PlacementChange(const MbPlacement3D& /*placement*/) { return false; }

bool LayersConfigProcess::FilterObject(IAPIObjectPtr /*object*/) { return false; }

bool LayersConfigProcess::OnButtonUpdate(int /*buttonId*/, bool& /*enable*/, bool& /*checked*/) { return false; }

bool LayersConfigProcess::OnCheckItem(IPropertyControlPtr /*control*/, int /*index*/, bool /*checked*/) { return true; }

bool LayersConfigProcess::OnSelectItem(IPropertyControlPtr /*control*/, int /*index*/, bool /*selected*/) {
  return true;
}

bool LayersConfigProcess::ContextMenuState(int /*commandId*/, bool& /*enable*/, bool& /*checked*/,
                                           IZelkorDocument3DPtr /*document*/) {
  return false;
}
