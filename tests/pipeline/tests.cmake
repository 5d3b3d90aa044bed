# The vertex batch on its own: the pipeline's batch files are built into one program with stand-ins
# for the stages behind the flush (batch/stand_ins.cpp), which keep what each flush hands over, so
# that a test sees the stored records, the batch boundaries and the assembled triangles.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB pipeline_batch_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/batch/*.cpp)
  set(pipeline_batch_units
      ${PROJECT_SOURCE_DIR}/src/pipeline/vertex_store.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/immediate_entry_points.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/begin_end.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/vertex_batch.cpp
      ${PROJECT_SOURCE_DIR}/src/driver/byte_tables.cpp)
  add_executable(test_pipeline_batch ${pipeline_batch_tests} ${pipeline_batch_units})
  target_include_directories(test_pipeline_batch PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/batch)
  target_compile_options(test_pipeline_batch PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_pipeline_batch PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_pipeline_batch PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_pipeline_batch TEST_PREFIX "pipeline." PROPERTIES LABELS pipeline
                       DISCOVERY_TIMEOUT 120)
endif()
