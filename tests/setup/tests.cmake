# The set-up engine renderers and the host conversions, tested on their own: their driver files
# are built into one program with a stand-in command buffer, so that each test sees the exact
# words of a call, and the model board draws those words.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB setup_units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/setup/*.cpp)
  quirndal_unit_program(NAME test_setup_units LABEL ${label} TESTS units
    UNITS ${setup_units} raster/alpha_test.cpp raster/color_pack.cpp raster/fixed_point.cpp
          hw/pixel_formats.cpp
    INCLUDES units LIBRARIES quirndal_sim)
endif()
