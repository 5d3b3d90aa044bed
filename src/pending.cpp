// Calls into parts of the driver that are not built yet land here, and only here. Each body does
// nothing; whoever builds the real procedure deletes its placeholder.

#include "gl/entry_points.h"

// Lights and materials

// Fragment and framebuffer state, clears and accumulation

// Enables, attribute stacks, finish and flush

// Clip-plane query

// Pixel store, transfer, maps and pixel paths

// State queries: the list, pixel, texture-unit and coprocessor values they read
#include "coproc/orbex_current_state.h"
#include "lists/list_state.h"
#include "pixel/pixel_maps.h"
#include "texture/texture_state.h"

// Attribute stacks: the pixel, texture and client-array groups, and the coprocessor's copies
#include "coproc/lighting_balance.h"
#include "pipeline/host_arrays.h"

// Placeholders behind the extension entry points, sharing and the extension table
#include "coproc/orbex_entry_points.h"
#include "lists/compile_entry_points.h"
#include "texture/color_table.h"
#include "state/facet_normal.h"
#include "state/driver_state.h"
#include "pipeline/host_arrays.h"
#include "pipeline/standard_path.h"
#include "pipeline/vertex_batch.h"
#include "texture/multitexture.h"
#include "lists/list_namespace.h"
#include "texture/texture_namespace.h"

// Placeholders behind start-up, context creation, deletion and make-current
#include "context/context.h"
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_state.h"
#include "driver/context_defaults.h"
#include "driver/options.h"
#include "hw/command_buffer.h"
#include "hw/escape_trace.h"
#include "hw/hardware_interface.h"
#include "hw/kernel_attach.h"
#include "hw/register_shadow.h"
#include "hw/register_writers.h"
#include "lists/list_state.h"
#include "pipeline/sse_transforms.h"
#include "pipeline/state_validation.h"
#include "pixel/accumulation.h"
#include "pixel/pixel_maps.h"
#include "state/attrib_stack.h"
#include "state/error_recorder.h"
#include "state/evaluators.h"
#include "state/lighting.h"
#include "state/matrix_math.h"
#include "state/matrix_stacks.h"
#include "texture/texture_state.h"

// Register shadow and writers: the coprocessor's registers, validation, point size, scissor box
#include "coproc/orbex_registers.h"
#include "coproc/orbex_shadow.h"
#include "pipeline/mode_word.h"
#include "raster/point_size.h"
#include "hw/hardware_interface.h"

// Hardware layer: the coprocessor's lighting balance and its selection and feedback readers, the
// texture download state.
#include "coproc/lighting_balance.h"
#include "coproc/orbex_readback.h"
#include "texture/kernel_services.h"

// Placeholders behind the first make-current's defaults
#include "coproc/orbex_procs.h"
#include "pipeline/clipper.h"
#include "pipeline/pickers.h"
#include "pixel/pixel_paths.h"
#include "state/attrib_stack.h"
#include "state/evaluators.h"
#include "state/feedback.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "state/matrix.h"
#include "state/raster_state.h"
#include "texture/texture_state.h"

// Placeholders behind the GL state calls: pickers, lighting, maths, palettes, pixel unpack,
// accumulation, stipple packing and the coprocessor's lighting balance.
#include "state/lighting.h"
#include "texture/color_table.h"

// Behind the matrix stacks: the batch and normal transforms, object-space lighting, the
// coprocessor's matrices and lighting balance, and the texture-coordinate procedure of a unit
// without generation.
#include "coproc/orbex_matrices.h"
#include "pipeline/batch_transforms.h"

// Placeholders behind the vertex batch: the batch renderers, the standard path's outside
// procedures and raster position, and the state the vertex-procedure selection reads.
#include "pipeline/batch_pipeline.h"
#include "pipeline/line_pipeline.h"
#include "setup/vindo_render.h"

// Placeholders behind validation, the pickers and the renderer choice: the renderer families,
// the pipeline stages, and the state of lighting, textures, pixels and lists that they read.
#include "coproc/orbex_decomposition.h"
#include "coproc/orbex_matrices.h"
#include "coproc/orbex_procs.h"
#include "coproc/orbex_state.h"
#include "gl/enums.h"
#include "lists/list_state.h"
#include "pipeline/batch_pipeline.h"
#include "pipeline/clipper.h"
#include "pipeline/line_pipeline.h"
#include "pipeline/standard_path.h"
#include "pixel/pixel_maps.h"
#include "pixel/pixel_paths.h"
#include "raster/line_segments.h"
#include "raster/points.h"
#include "raster/triangle_setup.h"
#include "setup/vindo_renderers.h"
#include "state/facet_normal.h"
#include "state/feedback.h"
#include "state/fog.h"
#include "state/lighting.h"
#include "texture/texture_state.h"

// Behind the batch pipeline: the clipper, the user planes, the line pipeline's validation and
// polygon-mode strips, the wide-point set-up, the polygon offset and the texture lookups.
#include "pipeline/clipper.h"
#include "pipeline/standard_path.h"
#include "raster/point_size.h"
#include "raster/polygon_offset.h"
#include "texture/texture_state.h"

// Behind the display lists: the box, packet segments, volume trees, post-processing, list
// textures, the coprocessor's deferred attributes and the batch flag of compilation.
#include "lists/list_box.h"
#include "lists/list_postprocess.h"
#include "lists/list_texture.h"
#include "lists/packet_segments.h"
#include "lists/volume_tree.h"

// Behind the texture objects: parameter words and the bind-time upload, palettes, host pages,
// the level stores and the texture procedures of each chip family.
#include "texture/palette.h"
#include "texture/texture_images.h"
#include "texture/texture_pages.h"
#include "texture/texture_procs.h"
#include "texture/texture_registers.h"
#include "texture/v3kx_memory.h"
#include "texture/texture_apply.h"

// Placeholders behind the pixel span engine and the texture copies: the framebuffer read-back
// and the pixel-operation register bracket.
#include "pixel/pixel_operation.h"
#include "pixel/pixel_readback.h"
