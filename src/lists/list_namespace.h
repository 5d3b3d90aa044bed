// List name spaces: the table of list names that one context owns or several contexts share.
#pragma once

struct GLContextRecord;
struct ListNameRange;

struct ListNamespace {
    ListNameRange* nameRanges;  // non-null while any list name is in use
};

ListNamespace* __glNewListNamespace(GLContextRecord* ctx);
// One more share reference on the context's name space, whose locks become the process-wide
// mutex from then on; null when the context has none.
ListNamespace* __glShareListNamespace(GLContextRecord* ctx);
// Drops the context's reference; the last owner frees every list and the name space.
void __glReleaseListNamespace(GLContextRecord* ctx);
