# The IntelliLink pane loads the translator by name from the program directory, where the build puts it; a
# test puts the translator tests' one that finds no engine in its place.
add_dependencies(${program} qvilx absent_ilx)
# The import's hand-made export files, which the own-format import tests build.
target_sources(${program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/transfer/import/OwnImportFile.cpp")
# The intermediate files that another application's translation would leave, which the import tests write.
target_sources(${program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/transfer/ilink/SectionFile.cpp")
