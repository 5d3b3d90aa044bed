# The matrix maths, the matrix analysis and the matrix stacks, tested on their own: their driver
# files are built into one program with stand-ins for the procedures they install or call
# (matrix_units/stand_ins.cpp), so that each test sees the exact matrices and the calls made.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB matrix_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/matrix_units/*.cpp)
  set(matrix_units
      ${PROJECT_SOURCE_DIR}/src/state/matrix_math.cpp
      ${PROJECT_SOURCE_DIR}/src/state/matrix_analysis.cpp
      ${PROJECT_SOURCE_DIR}/src/state/matrix_stacks.cpp
      ${PROJECT_SOURCE_DIR}/src/state/matrix_entry_points.cpp)
  add_executable(test_state_matrix ${matrix_unit_tests} ${matrix_units})
  target_include_directories(test_state_matrix PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR})
  target_compile_options(test_state_matrix PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_matrix PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_matrix PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_matrix TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()

# The point, line, polygon and fragment calls on their own, over stand-ins that log each call with
# the state it saw (call_units/stand_ins.*), for what no pixel or register shows yet: the flush
# before a store, and the derived sizes the renderers read.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB state_call_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/call_units/*.cpp)
  set(state_call_units
      ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp
      ${PROJECT_SOURCE_DIR}/src/state/fragment_state.cpp
      ${PROJECT_SOURCE_DIR}/src/state/point_line_state.cpp
      ${PROJECT_SOURCE_DIR}/src/state/polygon_state.cpp)
  add_executable(test_state_calls ${state_call_tests} ${state_call_units})
  target_include_directories(test_state_calls PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_state_calls PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_calls PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_calls PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_calls TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()

# The light, material and colour-material calls and the derived lighting values on their own,
# over stand-ins for the batch, the modelview and the table memory (light_units/stand_ins.*).
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB light_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/light_units/*.cpp)
  set(light_units
      ${PROJECT_SOURCE_DIR}/src/state/light_calls.cpp
      ${PROJECT_SOURCE_DIR}/src/state/color_material.cpp
      ${PROJECT_SOURCE_DIR}/src/state/light_derive.cpp
      ${PROJECT_SOURCE_DIR}/src/state/batch_lighting.cpp
      ${PROJECT_SOURCE_DIR}/src/state/lighting_state.cpp
      ${PROJECT_SOURCE_DIR}/src/state/specular_tables.cpp
      ${PROJECT_SOURCE_DIR}/src/state/matrix_math.cpp)
  add_executable(test_state_lighting ${light_unit_tests} ${light_units})
  target_include_directories(test_state_lighting PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/light_units)
  target_compile_options(test_state_lighting PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_lighting PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_lighting PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_lighting TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()

# The fog calls and procedures on their own, over stand-ins of the flush, the picker slot, the fog
# register writers and the integer colour conversion (fog_units/), for the stored values and the
# factors, which no query returns yet.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB fog_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/fog_units/*.cpp)
  add_executable(test_state_fog ${fog_unit_tests} ${PROJECT_SOURCE_DIR}/src/state/fog.cpp
                                ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp)
  target_include_directories(test_state_fog PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_state_fog PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_fog PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_fog PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_fog TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()

# The evaluators on their own, over stand-ins that log the primitives and vertices they issue with
# the current values each vertex saw, and the memory wrappers with failures on demand
# (eval_units/).
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB eval_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/eval_units/*.cpp)
  add_executable(test_state_eval ${eval_unit_tests}
                                 ${PROJECT_SOURCE_DIR}/src/state/evaluator_maps.cpp
                                 ${PROJECT_SOURCE_DIR}/src/state/evaluation.cpp
                                 ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp
                                 ${PROJECT_SOURCE_DIR}/src/state/matrix_math.cpp)
  target_include_directories(test_state_eval PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_state_eval PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_eval PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_eval PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_eval TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()

# The facet-normal procedures on their own, over stand-ins for the list block, the modelview and
# the renderers' helpers (facet_units/), for the exact conversions and records no pixel shows.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB facet_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/facet_units/*.cpp)
  add_executable(test_state_facet ${facet_unit_tests}
                 ${PROJECT_SOURCE_DIR}/src/state/facet_normal.cpp
                 ${PROJECT_SOURCE_DIR}/src/driver/byte_tables.cpp)
  target_include_directories(test_state_facet PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/facet_units)
  target_compile_options(test_state_facet PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_state_facet PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_state_facet PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_state_facet TEST_PREFIX "state." PROPERTIES LABELS state
                       DISCOVERY_TIMEOUT 120)
endif()
