# The texture-coordinate generation procedures and the per-triangle level estimate on their own:
# texture_gen.cpp over stand-ins for the eye normal, the modelview's inverse and the vertex batch
# (gen_units/), with texture matrices chosen by each test, for values no pixel shows.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_texture_gen LABEL ${label} TESTS gen_units
    UNITS texture/texture_gen.cpp state/error_recorder.cpp state/matrix_math.cpp)
endif()

# The texture image cores on their own: the image, check and level files with the pixel store
# and the rescaler, over a chip of stand-ins whose size and load procedures record what they are
# given (image_units/), for the stored sizes and texels that no board shows yet.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_texture_images LABEL ${label} TESTS image_units
    UNITS texture/texture_image_store.cpp texture/texture_image_checks.cpp texture/texture_levels.cpp
          pixel/pixel_image.cpp pixel/pixel_store.cpp pixel/pixel_maps.cpp pixel/image_scale.cpp
          state/error_recorder.cpp driver/byte_tables.cpp
    INCLUDES image_units)
endif()
