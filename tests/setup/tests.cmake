# The set-up engine renderers and the host conversions, tested on their own: their driver files
# are built into one program with a stand-in command buffer, so that each test sees the exact
# words of a call, and the model board draws those words.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB setup_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/units/*.cpp)
  file(GLOB setup_units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/setup/*.cpp)
  list(APPEND setup_units
      ${PROJECT_SOURCE_DIR}/src/raster/alpha_test.cpp
      ${PROJECT_SOURCE_DIR}/src/raster/color_pack.cpp
      ${PROJECT_SOURCE_DIR}/src/raster/fixed_point.cpp
      ${PROJECT_SOURCE_DIR}/src/hw/pixel_formats.cpp)
  add_executable(test_setup_units ${setup_unit_tests} ${setup_units})
  target_include_directories(test_setup_units PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/units)
  target_compile_options(test_setup_units PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_setup_units PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_setup_units PRIVATE quirndal_sim GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_setup_units TEST_PREFIX "setup." PROPERTIES LABELS setup
                       DISCOVERY_TIMEOUT 120)
endif()
