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
      ${PROJECT_SOURCE_DIR}/src/pipeline/packed_vertices.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/packed_direct_sse.cpp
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

# The mode word, validation, the pickers and the renderer choice on their own: their driver files
# are built into one program with stand-ins for what they call (choice/), so that a test sees
# which procedure lands in which slot and the exact words validation writes.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB pipeline_choice_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/choice/*.cpp)
  set(pipeline_choice_units
      ${PROJECT_SOURCE_DIR}/src/pipeline/mode_word.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/state_validation.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/pickers.cpp
      ${PROJECT_SOURCE_DIR}/src/pipeline/renderer_choice.cpp
      ${PROJECT_SOURCE_DIR}/src/raster/alpha_test.cpp
      ${PROJECT_SOURCE_DIR}/src/raster/color_pack.cpp)
  add_executable(test_pipeline_choice ${pipeline_choice_tests} ${pipeline_choice_units})
  target_include_directories(test_pipeline_choice PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/choice)
  target_compile_options(test_pipeline_choice PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_pipeline_choice PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_pipeline_choice PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_pipeline_choice TEST_PREFIX "pipeline." PROPERTIES LABELS pipeline
                       DISCOVERY_TIMEOUT 120)
endif()

# The transforms through the real DLL once per emulated processor: plain on the Pentium II, SSE on
# the Pentium III, and 3DNow! where the Athlon has it.
if(QUIRNDAL_BUILD STREQUAL "sim32")
  foreach(cpu pentium2 pentium3 athlon)
    add_test(NAME ${label}.TransformRoad.on.${cpu} COMMAND ${program}
             --gtest_filter=EveryForm/TransformRoad.*)
    set_tests_properties(${label}.TransformRoad.on.${cpu} PROPERTIES LABELS ${label}
                         ENVIRONMENT QEMU_CPU=${cpu})
  endforeach()
endif()

# The batch transforms and the stages of the batch pipeline on their own: their driver files are
# built into one program with stand-ins for what they call (stages/stand_ins.cpp), so that a test
# sets records and descriptors directly and sees what reaches the renderers and the clipper. The
# 32-bit tree runs it on an emulated Athlon, which has SSE and 3DNow!.
file(GLOB pipeline_stage_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/stages/*.cpp)
set(pipeline_stage_units
    ${PROJECT_SOURCE_DIR}/src/pipeline/batch_transforms.cpp
    ${PROJECT_SOURCE_DIR}/src/pipeline/sse_transforms.cpp
    ${PROJECT_SOURCE_DIR}/src/pipeline/transforms_3dnow.cpp
    ${PROJECT_SOURCE_DIR}/src/pipeline/batch_pipeline.cpp
    ${PROJECT_SOURCE_DIR}/src/state/matrix_math.cpp)
add_executable(test_pipeline_stages ${pipeline_stage_tests} ${pipeline_stage_units})
target_include_directories(test_pipeline_stages PRIVATE ${PROJECT_SOURCE_DIR}/src
                           ${CMAKE_CURRENT_LIST_DIR}/stages)
target_compile_options(test_pipeline_stages PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
target_link_options(test_pipeline_stages PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
if(QUIRNDAL_BUILD STREQUAL "native")
  target_link_libraries(test_pipeline_stages PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_pipeline_stages TEST_PREFIX "pipeline." PROPERTIES LABELS pipeline
                       DISCOVERY_TIMEOUT 120)
else()
  target_link_libraries(test_pipeline_stages PRIVATE gtest_main gmock)
  add_test(NAME ${label}.Stages.on.athlon COMMAND test_pipeline_stages)
  set_tests_properties(${label}.Stages.on.athlon PROPERTIES LABELS ${label}
                       ENVIRONMENT QEMU_CPU=athlon)
endif()

# The clipper and the line pipeline on their own, with recorders behind the triangle, segment and
# batch render slots (clip/stand_ins.cpp): the pieces, segments and stipple restarts they are given.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB pipeline_clip_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/clip/*.cpp)
  add_executable(test_pipeline_clip ${pipeline_clip_tests}
                 ${PROJECT_SOURCE_DIR}/src/pipeline/clipper.cpp
                 ${PROJECT_SOURCE_DIR}/src/pipeline/line_pipeline.cpp
                 ${PROJECT_SOURCE_DIR}/src/pipeline/std_lines.cpp)
  target_include_directories(test_pipeline_clip PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/clip)
  target_compile_options(test_pipeline_clip PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_pipeline_clip PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_pipeline_clip PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_pipeline_clip TEST_PREFIX "pipeline." PROPERTIES LABELS pipeline
                       DISCOVERY_TIMEOUT 120)
endif()
