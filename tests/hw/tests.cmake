# The register shadow, the register writers, the hardware clear and the pixel formats, tested on
# their own: their driver files are built into one program with a stand-in command buffer and
# kernel (registers/machine.*), so that each test sees the exact words and kernel requests.
if(QUIRNDAL_BUILD STREQUAL "native")
  # The model board decodes the words of the tests that run on it.
  quirndal_unit_program(NAME test_hw_registers LABEL ${label} TESTS registers
    UNITS hw/register_shadow_setup.cpp hw/register_shadow_load.cpp hw/register_writers.cpp
          hw/hardware_clear.cpp hw/pixel_formats.cpp raster/color_pack.cpp
    LIBRARIES quirndal_sim)
endif()
