// Context fields of the host vertex pipeline.
#pragma once

struct PipelineFields {
};
