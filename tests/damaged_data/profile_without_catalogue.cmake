# A catalogue file that holds no catalogue.
file(MAKE_DIRECTORY ${WORK_DIR}/Catalogue)
file(WRITE ${WORK_DIR}/Catalogue/sections.db "not a catalogue")
