# The matrix maths, the matrix analysis and the matrix stacks, tested on their own: their driver
# files are built into one program with stand-ins for the procedures they install or call
# (matrix_units/stand_ins.cpp), so that each test sees the exact matrices and the calls made.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_matrix LABEL ${label} TESTS matrix_units
    UNITS state/matrix_math.cpp state/matrix_analysis.cpp state/matrix_stacks.cpp
          state/matrix_entry_points.cpp
    INCLUDES .)
endif()

# The point, line, polygon and fragment calls on their own, over stand-ins that log each call with
# the state it saw (call_units/stand_ins.*), for what no pixel or register shows yet: the flush
# before a store, and the derived sizes the renderers read.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_calls LABEL ${label} TESTS call_units
    UNITS state/error_recorder.cpp state/fragment_state.cpp state/point_line_state.cpp
          state/polygon_state.cpp)
endif()

# The light, material and colour-material calls and the derived lighting values on their own,
# over stand-ins for the batch, the modelview and the table memory (light_units/stand_ins.*).
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_lighting LABEL ${label} TESTS light_units
    UNITS state/light_calls.cpp state/color_material.cpp state/light_derive.cpp
          state/batch_lighting.cpp state/lighting_state.cpp state/specular_tables.cpp
          state/matrix_math.cpp
    INCLUDES light_units)
endif()

# The fog calls and procedures on their own, over stand-ins of the flush, the picker slot, the fog
# register writers and the integer colour conversion (fog_units/), for the stored values and the
# factors, which no query returns yet.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_fog LABEL ${label} TESTS fog_units
    UNITS state/fog.cpp state/error_recorder.cpp)
endif()

# The evaluators on their own, over stand-ins that log the primitives and vertices they issue with
# the current values each vertex saw, and the memory wrappers with failures on demand
# (eval_units/).
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_eval LABEL ${label} TESTS eval_units
    UNITS state/evaluator_maps.cpp state/evaluation.cpp state/error_recorder.cpp
          state/matrix_math.cpp)
endif()

# The facet-normal procedures on their own, over stand-ins for the list block, the modelview and
# the renderers' helpers (facet_units/), for the exact conversions and records no pixel shows.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_state_facet LABEL ${label} TESTS facet_units
    UNITS state/facet_normal.cpp driver/byte_tables.cpp INCLUDES facet_units)
endif()

# The colour-table queries on their own, over the pixel span engine and the pixel code's stand-ins
# (../pixel/pixel_units/) and a palette of the test's own (table_units/), for the exact values
# packed out of a palette that nothing can load yet.
if(QUIRNDAL_BUILD STREQUAL "native")
  file(GLOB table_pixel_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/pixel/pixel_*.cpp
       ${PROJECT_SOURCE_DIR}/src/pixel/image_*.cpp)
  quirndal_unit_program(NAME test_state_color_table LABEL ${label} TESTS table_units
    UNITS ${table_pixel_sources} state/texture_queries.cpp state/error_recorder.cpp
          driver/byte_tables.cpp ${PROJECT_SOURCE_DIR}/tests/pixel/pixel_units/stand_ins.cpp
    INCLUDES ../pixel/pixel_units)
endif()
