# The host triangle set-ups and the standard path's triangle procedures, tested on their own: the
# raster files are built into one program with a stand-in command buffer that records every
# reservation, so that each test sees the exact words of a call, and the model board draws them.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB raster_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/units/*.cpp)
  file(GLOB raster_units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/raster/*.cpp)
  # The lines call into the line pipeline (its clipper and slopes); they are tested through the
  # whole driver instead.
  list(FILTER raster_units EXCLUDE REGEX "/lines_[a-z_]+\\.cpp$")
  list(APPEND raster_units ${PROJECT_SOURCE_DIR}/src/hw/pixel_formats.cpp)
  add_executable(test_raster_units ${raster_unit_tests} ${raster_units})
  target_include_directories(test_raster_units PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/units)
  target_compile_options(test_raster_units PRIVATE ${QUIRNDAL_HOST_FLAGS}
                         ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_raster_units PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_raster_units PRIVATE quirndal_sim GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_raster_units TEST_PREFIX "raster." PROPERTIES LABELS raster
                       DISCOVERY_TIMEOUT 120)
endif()
