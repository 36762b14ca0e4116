# Runs a session script against the plug-in beside damaged data: a folder
# with a hard link to the staged plug-in (the host resolves symbolic ones to
# the staged folder) and a link to its texts, where the script's own setup,
# NAME.cmake beside NAME.zks, lays the data it needs, damaged.
#   cmake -DZELKOR=... -DPLUGIN_DIR=... -DWORK_DIR=... -DSCRIPT=... -P run.cmake
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(CREATE_LINK ${PLUGIN_DIR}/libFerrolan.so ${WORK_DIR}/libFerrolan.so COPY_ON_ERROR)
file(CREATE_LINK ${PLUGIN_DIR}/Texts ${WORK_DIR}/Texts SYMBOLIC)
get_filename_component(SCRIPT_FOLDER ${SCRIPT} DIRECTORY)
get_filename_component(SCRIPT_NAME ${SCRIPT} NAME_WE)
include(${SCRIPT_FOLDER}/${SCRIPT_NAME}.cmake)
execute_process(COMMAND ${ZELKOR} --plugin ${WORK_DIR}/libFerrolan.so ${SCRIPT}
                WORKING_DIRECTORY ${WORK_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the session script failed (${result})")
endif()
