# The vertex batch on its own: the pipeline's batch files are built into one program with stand-ins
# for the stages behind the flush (batch/stand_ins.cpp), which keep what each flush hands over, so
# that a test sees the stored records, the batch boundaries and the assembled triangles.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_pipeline_batch LABEL ${label} TESTS batch
    UNITS pipeline/vertex_store.cpp pipeline/immediate_entry_points.cpp pipeline/begin_end.cpp
          pipeline/vertex_batch.cpp pipeline/packed_vertices.cpp pipeline/packed_direct_sse.cpp
          pipeline/array_fetchers.cpp
          driver/byte_tables.cpp
    INCLUDES batch)
endif()

# The mode word, validation, the pickers and the renderer choice on their own: their driver files
# are built into one program with stand-ins for what they call (choice/), so that a test sees
# which procedure lands in which slot and the exact words validation writes.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_pipeline_choice LABEL ${label} TESTS choice
    UNITS pipeline/mode_word.cpp pipeline/state_validation.cpp pipeline/pickers.cpp
          pipeline/renderer_choice.cpp raster/alpha_test.cpp raster/color_pack.cpp
    INCLUDES choice)
endif()

# The transforms through the real DLL once per emulated processor: plain where it has neither SSE
# nor 3DNow!, SSE where it has SSE only, and 3DNow! where it has both.
if(QUIRNDAL_BUILD STREQUAL "sim32")
  foreach(cpu pentium2 pentium3 athlon)
    add_test(NAME ${label}.TransformRoad.on.${cpu} COMMAND ${program}
             --gtest_filter=EveryForm/TransformRoad.*:Kinds/VectorForms.*)
    set_tests_properties(${label}.TransformRoad.on.${cpu} PROPERTIES LABELS ${label}
                         ENVIRONMENT QEMU_CPU=${cpu})
  endforeach()
endif()

# The batch transforms and the stages of the batch pipeline on their own: their driver files are
# built into one program with stand-ins for what they call (stages/stand_ins.cpp), so that a test
# sets records and descriptors directly and sees what reaches the renderers and the clipper. The
# 32-bit tree runs it on an emulated processor that has SSE and 3DNow!.
set(pipeline_stage_runs)
if(NOT QUIRNDAL_BUILD STREQUAL "native")
  set(pipeline_stage_runs NO_DISCOVERY)
endif()
quirndal_unit_program(NAME test_pipeline_stages LABEL ${label} TESTS stages
  UNITS pipeline/batch_transforms.cpp pipeline/sse_transforms.cpp pipeline/transforms_3dnow.cpp
        pipeline/batch_pipeline.cpp state/matrix_math.cpp
  INCLUDES stages ${pipeline_stage_runs})
if(NOT QUIRNDAL_BUILD STREQUAL "native")
  add_test(NAME ${label}.Stages.on.athlon COMMAND test_pipeline_stages)
  set_tests_properties(${label}.Stages.on.athlon PROPERTIES LABELS ${label}
                       ENVIRONMENT QEMU_CPU=athlon)
endif()

# The clipper and the line pipeline on their own, with recorders behind the triangle, segment and
# batch render slots (clip/stand_ins.cpp): the pieces, segments and stipple restarts they are given.
if(QUIRNDAL_BUILD STREQUAL "native")
  quirndal_unit_program(NAME test_pipeline_clip LABEL ${label} TESTS clip
    UNITS pipeline/clipper.cpp pipeline/line_pipeline.cpp pipeline/std_lines.cpp INCLUDES clip)
endif()
