# Runs a session script against the plug-in beside a damaged section
# catalogue: a folder with a hard link to the staged plug-in (the host
# resolves symbolic ones to the staged folder), a link to its texts, and a
# catalogue file that holds no catalogue.
#   cmake -DZELKOR=... -DPLUGIN_DIR=... -DWORK_DIR=... -DSCRIPT=... -P run.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/Catalogue)
file(CREATE_LINK ${PLUGIN_DIR}/libFerrolan.so ${WORK_DIR}/libFerrolan.so COPY_ON_ERROR)
file(CREATE_LINK ${PLUGIN_DIR}/Texts ${WORK_DIR}/Texts SYMBOLIC)
file(WRITE ${WORK_DIR}/Catalogue/sections.db "not a catalogue")
execute_process(COMMAND ${ZELKOR} --plugin ${WORK_DIR}/libFerrolan.so ${SCRIPT}
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the session script failed (${result})")
endif()
