// Context fields of display lists.
#pragma once

struct ListNamespace;
struct DisplayList;

struct ListFields {
    ListNamespace* listNamespace;  // private, or shared after DrvShareLists
    DisplayList* listCompiling;    // the list being compiled, null when none
};
