# The register shadow, the register writers, the hardware clear and the pixel formats, tested on
# their own: their driver files are built into one program with a stand-in command buffer and
# kernel (registers/machine.*), so that each test sees the exact words and kernel requests.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB hw_register_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/registers/*.cpp)
  set(hw_register_units
      ${PROJECT_SOURCE_DIR}/src/hw/register_shadow_setup.cpp
      ${PROJECT_SOURCE_DIR}/src/hw/register_shadow_load.cpp
      ${PROJECT_SOURCE_DIR}/src/hw/register_writers.cpp
      ${PROJECT_SOURCE_DIR}/src/hw/hardware_clear.cpp
      ${PROJECT_SOURCE_DIR}/src/hw/pixel_formats.cpp
      ${PROJECT_SOURCE_DIR}/src/raster/color_pack.cpp)
  add_executable(test_hw_registers ${hw_register_tests} ${hw_register_units})
  target_include_directories(test_hw_registers PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(test_hw_registers PRIVATE ${QUIRNDAL_HOST_FLAGS} ${QUIRNDAL_SANITIZER_FLAGS})
  target_link_options(test_hw_registers PRIVATE ${QUIRNDAL_SANITIZER_FLAGS})
  # The model board decodes the words of the tests that run on it.
  target_link_libraries(test_hw_registers PRIVATE quirndal_sim GTest::gtest_main GTest::gmock)
  gtest_discover_tests(test_hw_registers TEST_PREFIX "hw." PROPERTIES LABELS hw
                       DISCOVERY_TIMEOUT 120)
endif()
