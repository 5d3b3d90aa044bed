# The pixel state, the packed-image copies, the span engine and the rescaler on their own: their
# driver files are built into one program over stand-ins for the allocator, the vertex batch, the
# pickers and the framebuffer read-back (pixel_units/stand_ins.*), so that each test sees the exact
# bytes, records and calls.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB pixel_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/pixel_units/*.cpp)
  file(GLOB pixel_unit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/pixel/pixel_*.cpp
       ${PROJECT_SOURCE_DIR}/src/pixel/image_*.cpp)
  add_executable(test_pixel_units ${pixel_unit_tests} ${pixel_unit_sources}
                                  ${PROJECT_SOURCE_DIR}/src/state/error_recorder.cpp
                                  ${PROJECT_SOURCE_DIR}/src/driver/byte_tables.cpp)
  target_include_directories(test_pixel_units PRIVATE ${PROJECT_SOURCE_DIR}/src
                             ${CMAKE_CURRENT_LIST_DIR}/pixel_units)
  target_compile_options(test_pixel_units PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_pixel_units PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_pixel_units PRIVATE GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_pixel_units TEST_PREFIX "pixel." PROPERTIES LABELS pixel
                       DISCOVERY_TIMEOUT 120)
endif()
