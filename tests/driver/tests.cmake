# The extension entry points, the buffer regions and the memory wrappers, tested on their own: their
# driver files are built into one program with stand-ins for what they call
# (extension_units/stand_ins.*), so that each test sees which implementation a call reached.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_driver_extensions LABEL ${label} TESTS extension_units
    UNITS driver/extension_entry_points.cpp driver/buffer_regions.cpp driver/memory.cpp
    LIBRARIES quirndal_sim)
endif()
