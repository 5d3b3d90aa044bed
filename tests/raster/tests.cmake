# The host triangle set-ups and the standard path's triangle procedures, tested on their own: the
# raster files are built into one program with a stand-in command buffer that records every
# reservation, so that each test sees the exact words of a call, and the model board draws them.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB raster_units CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/raster/*.cpp)
  # The lines call into the line pipeline (its clipper and slopes); they are tested through the
  # whole driver instead.
  list(FILTER raster_units EXCLUDE REGEX "/lines_[a-z_]+\\.cpp$")
  list(APPEND raster_units ${PROJECT_SOURCE_DIR}/src/hw/pixel_formats.cpp)
  quirndal_unit_program(NAME test_raster_units LABEL ${label} TESTS units UNITS ${raster_units}
    INCLUDES units LIBRARIES quirndal_sim)
endif()
