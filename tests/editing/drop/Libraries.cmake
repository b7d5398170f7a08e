# The entry-saving tests' fixture: a network database with services that note what they are told.
target_sources(${program} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/entries/save/SaveFixture.cpp")
