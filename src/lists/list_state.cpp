// The display-list state of a new context.
#include "lists/list_state.h"

#include "context/context.h"
#include "lists/list_execute.h"
#include "lists/list_namespace.h"

void __glInitListState(GLContextRecord* ctx)
{
    ListFields& l = ctx->lists;
    l.listBase = 0;
    l.listNamespace = nullptr;
    l.listCompiling = nullptr;
    l.listWritePointer = nullptr;
    // Until a list's box test says otherwise, its runs may be replayed for the decomposition.
    l.listMayDecompose = 1;
    listExecFeedbackTable.handlers[0] = &ListExecCallList_Feedback;
    listExecFeedbackTable.handlers[1] = &ListExecCallLists_Feedback;
}

uint32_t __glMaxListVertexCount(const GLContextRecord* ctx)
{
    return ctx->lists.listVertexCountMax;
}

uint32_t __glListMode(const GLContextRecord* ctx) { return ctx->lists.listMode; }

uint32_t __glListBase(const GLContextRecord* ctx) { return ctx->lists.listBase; }

uint32_t __glListIndex(const GLContextRecord* ctx)
{
    const ListObject* open = ctx->lists.listCompiling;
    return open != nullptr ? open->name : 0;
}

void __glSetListBase(GLContextRecord* ctx, uint32_t base) { ctx->lists.listBase = base; }
