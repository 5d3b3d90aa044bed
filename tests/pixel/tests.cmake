# The pixel state, the packed-image copies, the span engine and the rescaler on their own: their
# driver files are built into one program over stand-ins for the allocator, the vertex batch, the
# pickers and the framebuffer read-back (pixel_units/stand_ins.*), so that each test sees the exact
# bytes, records and calls.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB pixel_unit_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/pixel/pixel_*.cpp
       ${PROJECT_SOURCE_DIR}/src/pixel/image_*.cpp)
  quirndal_unit_program(NAME test_pixel_units LABEL ${label} TESTS pixel_units
    UNITS ${pixel_unit_sources} state/error_recorder.cpp driver/byte_tables.cpp
    INCLUDES pixel_units)
endif()
