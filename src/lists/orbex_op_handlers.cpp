/*
 * Replays the two records whose doubles precede their enum words, putting the operands back into
 * call order and returning the operand bytes used.
 */
#include "lists/orbex_op_handlers.h"

#include "lists/record_args.h"

// {equation, plane}
uint32_t ListExecClipPlane_Orbex(GLContextRecord*, uint8_t* args)
{
    orbexImmediateTable.entries.glClipPlane(readArg<GLenum>(args + 32),
                                            reinterpret_cast<const GLdouble*>(args));
    // Four doubles take 32 bytes and the plane 4.
    return 36;
}

// {param, coord, pname}
uint32_t ListExecTexGend_Orbex(GLContextRecord*, uint8_t* args)
{
    orbexImmediateTable.entries.glTexGend(readArg<GLenum>(args + 8), readArg<GLenum>(args + 12),
                                          readArg<GLdouble>(args));
    return 16;
}
