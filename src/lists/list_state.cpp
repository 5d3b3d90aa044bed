// The display-list state of a new context.
#include "lists/list_state.h"

#include "context/context.h"
#include "lists/list_execute.h"

void __glInitListState(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    l.listBase = 0;
    l.listNamespace = nullptr;
    l.listCompiling = nullptr;
    l.listWritePointer = nullptr;
    listExecFeedbackTable.handlers[0] = &ListExecCallList_Feedback;
    listExecFeedbackTable.handlers[1] = &ListExecCallLists_Feedback;
}

uint32_t __glMaxListVertexCount(const GLContextRecord* ctx)
{
    return ctx->lists.listVertexCountMax;
}
