# The fastener reference book with a line break written into the designation
# of the bolt M20x55 of the bolt file of the default kits (line 179); the
# other files as staged.
set(BOOK ${WORK_DIR}/Fastenings)
file(MAKE_DIRECTORY ${BOOK}/Bolts)
foreach(entry ParamData.xml Nuts Washers Split_washers)
  file(CREATE_LINK ${PLUGIN_DIR}/Fastenings/${entry} ${BOOK}/${entry} SYMBOLIC)
endforeach()
set(BOLTS "Болт ГОСТ 22353-77.xml")
file(READ "${PLUGIN_DIR}/Fastenings/Bolts/${BOLTS}" text)
string(REPLACE "name=\"Болт М20х55 ГОСТ 22353-77\"" "name=\"Болт М20х55&#10;ГОСТ 22353-77\"" damaged "${text}")
if(damaged STREQUAL text)
  message(FATAL_ERROR "the bolt M20x55 is not in ${BOLTS}")
endif()
file(WRITE "${BOOK}/Bolts/${BOLTS}" "${damaged}")
