# The fastener reference book with the bolt file of the default kits cut
# short in its fourth line; the other files as staged.
set(BOOK ${WORK_DIR}/Fastenings)
file(MAKE_DIRECTORY ${BOOK}/Bolts)
foreach(entry ParamData.xml Nuts Washers Split_washers)
  file(CREATE_LINK ${PLUGIN_DIR}/Fastenings/${entry} ${BOOK}/${entry} SYMBOLIC)
endforeach()
file(WRITE "${BOOK}/Bolts/Болт ГОСТ 22353-77.xml" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<elements>
  <element partLibID=\"GOST22353/16x2x40\" name=\"Болт М16х40 ГОСТ 22353-77\">
    <param name=\"d\" value=")
