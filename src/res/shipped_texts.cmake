# Turns the shipped English texts into a C++ source holding, as one texts
# table in a raw string, every text with a placeholder in the wording it
# ships with: IN the plug-in's table, IN_FRAMEWORK the framework's (a text of
# the framework whose id the plug-in's table gives as well is the plug-in's).
set(BEGIN "@LINE_BEGIN@")
set(END "@LINE_END@")

# The lines of a table with their ends marked, so that a whole line can be
# matched by a regular expression.
function(marked_lines file out)
  file(READ ${file} text)
  string(REPLACE "\n" "${END}\n${BEGIN}" text "${BEGIN}${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Keeps the lines of texts that hold a '%', without comments.
function(placeholder_lines text out)
  string(REGEX REPLACE "${BEGIN}[^\n%]*${END}\n" "" text "${text}")
  string(REGEX REPLACE "${BEGIN}#[^\n]*${END}\n" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

marked_lines(${IN} plugin)
marked_lines(${IN_FRAMEWORK} framework)
string(REGEX MATCHALL "${BEGIN}[0-9]+\t" plugin_ids "${plugin}")
placeholder_lines("${plugin}" plugin)
placeholder_lines("${framework}" framework)
foreach(id ${plugin_ids})
  string(REPLACE "${BEGIN}" "" id "${id}")
  string(REGEX REPLACE "${BEGIN}${id}[^\n]*${END}\n" "" framework "${framework}")
endforeach()
set(texts "${plugin}${framework}")
string(REPLACE "${BEGIN}" "" texts "${texts}")
string(REPLACE "${END}" "" texts "${texts}")

file(WRITE ${OUT}.tmp "// Generated from the shipped English texts by shipped_texts.cmake.
namespace ferrolan {
extern const char* const kShippedTexts;
const char* const kShippedTexts = R\"SHIPPED_TEXTS(${texts})SHIPPED_TEXTS\";
}
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
