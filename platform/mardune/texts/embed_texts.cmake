# Turns the framework's text table into a C++ source holding it as a raw string.
file(READ ${IN} TEXTS)
file(WRITE ${OUT} "// Generated from mardune_texts.tsv.\nnamespace mardune { extern const char* const kFrameworkTexts; const char* const kFrameworkTexts = R\"MARDUNE_TEXTS(${TEXTS})MARDUNE_TEXTS\"; }\n")
