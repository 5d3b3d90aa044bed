# The replay of the fuzz target's findings runs the target's own interpreter on the native
# library.
if(QUIRNDAL_BUILD STREQUAL "native")
  target_sources(test_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/gl_script.cpp)
  target_include_directories(test_fuzz PRIVATE ${PROJECT_SOURCE_DIR}/fuzz)
  target_compile_definitions(test_fuzz PRIVATE
                             QUIRNDAL_FUZZ_INPUTS="${CMAKE_CURRENT_LIST_DIR}/inputs")
endif()
