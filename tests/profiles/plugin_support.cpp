/*
 * Gives the plug-in tests built profiles and plates in one call, and answers dialogs from queues.
 * Both makers run a whole editor session: create from the configuration, fill in the parameters,
 * build, take the object, stop editing. ScriptedDialogs uses up its queues from the front, one
 * entry for each dialog, and ChooseSection makes entries for them.
 */
#include "plugin_support.h"

#include "plates/PlateStructEditor.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>

namespace profiles_test {

FerrolanConfigPtr PluginFixture::Config(const std::shared_ptr<ShapeMng>& manager) const {
  // Null without a manager, and also when its working configuration is of another type.
  return manager ? std::dynamic_pointer_cast<FerrolanConfig>(manager->GetWorkConfig()) : nullptr;
}

IUserObject3DPtr PluginFixture::MakeProfile(const MbCartPoint3D& from, const MbCartPoint3D& to,
                                            const mardune::SectionRecord* section) {
  MetalStructEditor editor(Manager(), false);
  EXPECT_TRUE(editor.CreateNewObjectByConfig());
  const IMetalStructObject3DParamPtr params(editor.GetObjectParam(std::uint64_t{0}));
  if (section) {
    // As a command does after the user chose the section.
    params->GetTarsaParam()->SetPackedParams(mardune::PackSection(*section));
    EXPECT_TRUE(editor.SetSketch(L"", at_Tarsa));
    // The name is drawn from the parameters, so the section has to be packed into them first.
    editor.GetObjectByIndex(0)->SetName(MetalStructEditor::ExtractOperatonName(editor.GetObjectParam(std::uint64_t{0})));
    editor.SetChangeName(true);
  }
  editor.SetBuildingType(msb_Points);
  params->SetPoint(true, from);
  params->SetPoint(false, to);
  EXPECT_TRUE(editor.CreateObject());
  const IUserObject3DPtr object(editor.GetObjectByIndex(0));
  editor.StopEditing();
  return object;
}

bool ScriptedDialogs::EnsureApplication() {
  // QApplication keeps references to argc and argv, so they are static and outlive this call. An
  // application that already exists is left in use.
  static int argc = 1;
  static char name[] = "test_profiles";
  static char* argv[] = {name, nullptr};
  static QApplication* application = qobject_cast<QApplication*>(QCoreApplication::instance())
                                         ? nullptr
                                         : new QApplication(argc, argv);
  (void)application;
  return true;
}

int ScriptedDialogs::Exec(QDialog& dialog) {
  // Counted before the queue is looked at, so a dialog that finds it empty is still counted, then
  // rejected.
  ++opened;
  if (dialogs.empty())
    return QDialog::Rejected;
  const auto action = dialogs.front();
  // Removed before it runs, so a dialog opened from within the action gets the next entry.
  dialogs.erase(dialogs.begin());
  return action(dialog);
}

QString ScriptedDialogs::GetOpenFileName(QWidget*, const QString&, const QString&, const QString&) {
  ++opened;
  if (files.empty())
    return {};
  const QString path = files.front();
  files.erase(files.begin());
  return path;
}

std::function<int(QDialog&)> ChooseSection(const QString& standardTitle, const QString& designation) {
  return [=](QDialog& dialog) {
    if (standardTitle.isEmpty())
      return int(QDialog::Rejected);
    auto* standard = dialog.findChild<QComboBox*>(QStringLiteral("cb_standard"));
    auto* section = dialog.findChild<QComboBox*>(QStringLiteral("cb_section"));
    if (!standard || !section)
      return int(QDialog::Rejected);
    // The standard is set first, so the designation is looked up in the section list as that
    // choice leaves it.
    standard->setCurrentIndex(standard->findText(standardTitle));
    section->setCurrentIndex(section->findText(designation));
    return int(QDialog::Accepted);
  };
}

IUserObject3DPtr MakePlate(const std::shared_ptr<ShapeMng>& manager, double length, double width, double thickness,
                           bool* built) {
  PlateStructEditor editor(manager, false);
  EXPECT_TRUE(editor.CreateNewObjectByConfig());
  const IPlateObject3DParamPtr plate = editor.GetWorkObjectParam();
  plate->SetLength(length);
  plate->SetWidth(width);
  // Sizes go straight to the parameters, so zero and negative ones reach the build.
  plate->SetThickness(thickness);
  plate->GetPointOnSurfaceParam()->SetPoint(MbCartPoint3D());
  plate->GetPointOnSurfaceParam()->SetPointIsSet(true);
  const bool ok = editor.CreateObject();
  if (built)
    *built = ok;
  const IUserObject3DPtr object(editor.GetObjectByIndex(0));
  editor.StopEditing();
  return object;
}

}  // namespace profiles_test
