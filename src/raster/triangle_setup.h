// The host triangle set-ups: one filled triangle from three records sorted by window y (top
// first) and its set-up values, turned into edge-walk and gradient packets.
#pragma once

// Declares filled-triangle set-ups that share one signature, so that one can stand in for another
// behind a single function pointer, and draw procedures that take three records without set-up
// values. The types are only named here, since pointers are all the declarations need. The
// untextured set-ups read scanlines and sharesLongEdge from the TriangleSetup, so these must be
// filled in before the call and must describe the same three records in the same order.
struct GLContextRecord;
struct VertexRecord;
struct TriangleSetup;

// Sends nothing when area2 is 0 or a and c have the same window y, since it divides by both the
// area and the long edge's height. It ignores sharesLongEdge and sends the full values each time.
// With quarter steps a top vertex at y 2.0 starts at 2.125, the first sub-scanline centre.
void __ZIRCASetupTriangle_PolygonSmooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                        VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Textured_K1(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                      VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_TexturedFilter_K2(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                            VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Textured(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                   VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_TexturedPersp_Vestrane(GLContextRecord* ctx, VertexRecord* a,
                                                 VertexRecord* b, VertexRecord* c,
                                                 TriangleSetup* setup);
void __ZIRCASetupTriangle_TexturedAffine_Vestrane(GLContextRecord* ctx, VertexRecord* a,
                                                  VertexRecord* b, VertexRecord* c,
                                                  TriangleSetup* setup);
void __ZIRCASetupTriangle_General(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                 VertexRecord* c, TriangleSetup* setup);
// On two chip types it draws nothing when the batch has one colour and the alpha test rejects the
// provoking vertex's alpha.
void __ZIRCASetupTriangle_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                       VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                               VertexRecord* c, TriangleSetup* setup);
// Triangles of at most one scanline take a shorter form, without slopes or long-edge gradients.
void __ZIRCASetupTriangle_Depth_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                     VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Depth_Flat_Fog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                         VertexRecord* c, TriangleSetup* setup);
// Switches the chip to smooth shading for the triangle, then sends the mode held in the register
// shadow, which must therefore be up to date.
void __ZIRCASetupTriangle_Depth_Flat_HostFog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                             VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Depth_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                       VertexRecord* c, TriangleSetup* setup);
// Passes triangles of at most one scanline to __ZIRCASetupTriangleFog.
void __ZIRCASetupTriangle_Depth_Smooth_Fog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                           VertexRecord* c, TriangleSetup* setup);
// Blends the fog into copies of the vertex colours, so the records keep their own colours for the
// next triangle that uses them.
void __ZIRCASetupTriangle_Depth_Smooth_HostFog(GLContextRecord* ctx, VertexRecord* a,
                                               VertexRecord* b, VertexRecord* c,
                                               TriangleSetup* setup);
void __ZIRCASetupTriangle_Depth_Smooth_Alpha(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                             VertexRecord* c, TriangleSetup* setup);
void __ZIRCASetupTriangle_Depth_Smooth_Alpha_Fog(GLContextRecord* ctx, VertexRecord* a,
                                                 VertexRecord* b, VertexRecord* c,
                                                 TriangleSetup* setup);
// Alpha is interpolated but not fogged; when it is equal at the three vertices, the full packet
// sends it as a constant.
void __ZIRCASetupTriangle_Depth_Smooth_Alpha_HostFog(GLContextRecord* ctx, VertexRecord* a,
                                                     VertexRecord* b, VertexRecord* c,
                                                     TriangleSetup* setup);
// The single-scanline form of __ZIRCASetupTriangle_Depth_Smooth_Fog.
void __ZIRCASetupTriangleFog(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c, TriangleSetup* setup);

// The standard path's triangle procedures: three records in any order.
void __glDrawTriangle_PolygonMode(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                                  VertexRecord* c);
void __glDrawTriangle_Offset(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c);
void __glDrawTriangle_Flat(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b, VertexRecord* c);
void __glDrawTriangle_Smooth(GLContextRecord* ctx, VertexRecord* a, VertexRecord* b,
                             VertexRecord* c);
