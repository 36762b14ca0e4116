# Turns the framework's text tables into a C++ source holding each as a raw
# string: IN the English table, IN_RU the Russian one.
file(READ ${IN} TEXTS)
file(READ ${IN_RU} TEXTS_RU)
file(WRITE ${OUT} "// Generated from mardune_texts.tsv and ru/mardune_texts.tsv.
namespace zkhost {
extern const char* const kFrameworkTexts;
extern const char* const kFrameworkTextsRu;
const char* const kFrameworkTexts = R\"MARDUNE_TEXTS(${TEXTS})MARDUNE_TEXTS\";
const char* const kFrameworkTextsRu = R\"MARDUNE_TEXTS(${TEXTS_RU})MARDUNE_TEXTS\";
}
")
