# The extension entry points, the buffer regions and the memory wrappers, tested on their own: their
# driver files are built into one program with stand-ins for what they call
# (extension_units/stand_ins.*), so that each test sees which implementation a call reached.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB extension_unit_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/extension_units/*.cpp)
  set(extension_units
      ${PROJECT_SOURCE_DIR}/src/driver/extension_entry_points.cpp
      ${PROJECT_SOURCE_DIR}/src/driver/buffer_regions.cpp
      ${PROJECT_SOURCE_DIR}/src/driver/memory.cpp)
  add_executable(test_driver_extensions ${extension_unit_tests} ${extension_units})
  target_include_directories(test_driver_extensions PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_driver_extensions PRIVATE ${QUIRNDAL_HOST_FLAGS}
                         ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_driver_extensions PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_libraries(test_driver_extensions PRIVATE quirndal_sim GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_driver_extensions TEST_PREFIX "driver." PROPERTIES LABELS driver
                       DISCOVERY_TIMEOUT 120)
endif()
